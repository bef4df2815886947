/*
 * Builds from servercontract.def one static table describing every method: its number, name,
 * parameters and a trailing output parameter "Result". An index maps names to table entries, and a
 * catalog answers lookups only for the TServerMethods1 class. Install registers that catalog with
 * the DBX layer once.
 */
#include "server/servercontract.h"

#include <mutex>
#include <unordered_map>

namespace contract {

namespace {

#define ZC_PARAM_INFO(dir, kind, name) dbx::TDBXParamInfo{#name, ZC_TYPE_##kind, ZC_OUT_##dir, ZC_CLASS_##kind}
#define ZC_METHOD(number, name, result, ...)                                                   \
    dbx::TDBXMethodInfo{number, #name, {ZC_FOR_EACH(ZC_PARAM_INFO, __VA_ARGS__)},              \
                        dbx::TDBXParamInfo{"Result", ZC_TYPE_##result, true, ZC_CLASS_##result}},

const std::vector<dbx::TDBXMethodInfo>& Table()
{
    static const std::vector<dbx::TDBXMethodInfo> methods = {
#include "server/servercontract.def"
    };
    return methods;
}
#undef ZC_METHOD
#undef ZC_PARAM_INFO

const std::unordered_map<std::string_view, const dbx::TDBXMethodInfo*>& Index()
{
    // The index stores pointers into the static table, which never changes once built, so the
    // pointers stay valid; for a repeated name emplace keeps the first entry.
    static const auto index = [] {
        std::unordered_map<std::string_view, const dbx::TDBXMethodInfo*> m;
        for (const auto& x : Table()) m.emplace(x.Name, &x);
        return m;
    }();
    return index;
}

class Catalog final : public dbx::TDBXMethodCatalog {
public:
    const dbx::TDBXMethodInfo* Find(std::string_view serverClass, std::string_view method) const override
    {
        if (serverClass != kServerClass) return nullptr;
        return contract::Find(method);
    }
};

}  // namespace

const std::vector<dbx::TDBXMethodInfo>& Methods() { return Table(); }

const dbx::TDBXMethodInfo* Find(std::string_view method)
{
    const auto& ix = Index();
    const auto it = ix.find(method);
    return it == ix.end() ? nullptr : it->second;
}

void Install()
{
    static Catalog catalog;
    static std::once_flag once;
    // call_once registers the catalog only once, even when several proxies are constructed at the
    // same time.
    std::call_once(once, [] { dbx::RegisterMethodCatalog(&catalog); });
}

}  // namespace contract
