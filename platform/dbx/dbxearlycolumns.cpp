// The columns of a large answer found and read while it arrives (TEarlyColumns), and the
// answer split into its column arrays and the rest (SplitAnswer).
#include "platform/dbx/dbxcolumnreaders.h"
#include "platform/dbx/dbxcolumnscan.h"
#include "platform/dbx/dbxfastcolumn.h"
#include "platform/dbx/dbxwire.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dbx::wire {

namespace {
bool TableHeader(const char* text, size_t length, std::vector<TFieldType>& types, quint64& rows);
}  // namespace

struct TEarlyColumns::Impl {
    explicit Impl(size_t threshold) : Threshold(threshold) {}

    struct TJob {
        TRegion Region;
        const char* Text;
        TFieldType Type;
        quint64 Rows;
    };
    struct TDone {
        size_t End;
        std::unique_ptr<TDetachedColumns::TPrepared> Column;
    };

    const size_t Threshold;
    bool Active = false;  // a large answer: scanned and read while it arrives
    // The scan's own: it runs on the thread that receives the body, right after each
    // piece arrives, while that piece is still in the receiving core's cache (a scan on
    // another thread waited on memory for most of its time).
    std::vector<TRegion> Found;
    TColumnScanner Scan{Found};
    bool ScanOk = true;
    bool Broken = false;  // the scan failed for want of memory: it is made again after the transfer
    size_t Next = 0;  // the first region of Found not looked at yet
    size_t HeaderOf = size_t(-1);  // the stated structure of the table whose data arrives
    bool HeaderOk = false;
    std::vector<TFieldType> Types;
    quint64 Rows = 0;
    // The end: the text that the scan went over whole.
    bool Finished = false;
    const char* FinishedData = nullptr;
    size_t FinishedSize = 0;

    // Shared with the readers, under M.
    std::mutex M;
    std::condition_variable Cv;
    std::deque<TJob> Queue;
    size_t Running = 0;  // jobs being read
    // Readers called in: each takes jobs until none is left. Three while the answer
    // arrives: on eight cores a fourth or fifth slowed the transfer itself more than it
    // read (measured); all once it is in.
    size_t Helpers = 0, BusyHelpers = 0;
    size_t Limit = std::min<size_t>(3, TColumnReaders::Most());
    bool Stop = false;
    std::map<size_t, TDone> Done;  // by the region's begin
    std::atomic<size_t> Queued{0};  // jobs ever queued, watched without the lock
    std::atomic<bool> Over{false};  // no more columns come (or none are wanted): nobody watches

    bool FinishedOn(const std::string& body, size_t threshold) const
    {
        return Finished && !Broken && FinishedData == body.data() && FinishedSize == body.size() && threshold == Threshold;
    }

    void ReadColumn(const TJob& job)
    {
        auto column = std::make_unique<TDetachedColumns::TPrepared>();
        column->Type = job.Type;
        column->Rows = job.Rows;
        column->Ok =
            ReadColumnFast(job.Text, job.Region.End - job.Region.Begin + 1, job.Type, size_t(job.Rows), column->Data);
        if (!column->Ok) column->Data = TDBXTable::TColumnData();
        std::lock_guard lock(M);
        Done[job.Region.Begin] = TDone{job.Region.End, std::move(column)};
    }

    // Scans `n` bytes of `text` (all of it when `final`) and hands the columns that became
    // complete to the threads. Never throws: it runs inside the transport's callback.
    void ScanAndQueue(const char* text, size_t n, bool final)
    {
        if (!ScanOk) return;
        std::vector<TJob> jobs;
        try {
            ScanOk = Scan.Run(text, n, final);
            if (ScanOk) Collect(text, jobs);
        } catch (...) {
            Broken = true;
            ScanOk = false;
            return;
        }
        if (jobs.empty()) return;
        std::lock_guard lock(M);
        for (auto& j : jobs) Queue.push_back(j);
        Queued.fetch_add(jobs.size(), std::memory_order_release);
        CallReaders();
    }

    // Calls in readers for the jobs that no reader is about to take, up to the limit.
    // Under M. Without a reader to be had, the columns are read by Finish or after the
    // transfer.
    void CallReaders()
    {
        while (!Stop && Helpers < Limit && Helpers - BusyHelpers < Queue.size()) {
            try {
                TColumnReaders::Get().Post([this] { Work(true); });
            } catch (...) {
                return;
            }
            ++Helpers;
        }
    }

    // Takes jobs until there are none. A reader leaves under the lock, so that a job
    // queued after it looked is seen by CallReaders as one that no reader will take.
    void Work(bool helper)
    {
        std::unique_lock lock(M);
        for (;;) {
            if (Queue.empty() && helper && !Stop && Watch()) WatchForMore(lock);
            if (Queue.empty() || Stop) {
                if (helper && --Helpers == 0) Cv.notify_all();
                return;
            }
            const TJob job = Queue.front();
            Queue.pop_front();
            ++Running;
            BusyHelpers += helper;
            lock.unlock();
            try {
                ReadColumn(job);
            } catch (...) {
                // Out of memory and the like: the column is read after the transfer.
            }
            lock.lock();
            BusyHelpers -= helper;
            if (--Running == 0) Cv.notify_all();
        }
    }

    // While the answer still arrives, a reader with nothing left to read watches for the
    // next column for a moment instead of going to sleep at once: the columns come every
    // few tens of microseconds, and waking a sleeping thread took longer than that here.
    // Only where cores are to spare (watching would take the core the transfer needs).
    bool Watch() const { return !Over.load(std::memory_order_relaxed) && TColumnReaders::Watching(); }

    // Under M; returns under M with a job queued or the moment over. A reader that another
    // one beat to a new column watches on: had it left, the receiving thread would have had
    // to wake a sleeping one for the next column (a tenth of a millisecond of its time per
    // answer, measured).
    void WatchForMore(std::unique_lock<std::mutex>& lock)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
        while (Queue.empty() && !Stop && Watch() && std::chrono::steady_clock::now() < until) {
            const size_t seen = Queued.load(std::memory_order_relaxed);
            lock.unlock();
            for (int k = 0;; ++k) {
                if (Queued.load(std::memory_order_acquire) != seen || Over.load(std::memory_order_relaxed)) break;
                if ((k & 63) == 63 && std::chrono::steady_clock::now() >= until) break;
#if defined(__SSE2__)
                _mm_pause();
#endif
            }
            lock.lock();
        }
    }

    // The newly complete columns of the table in hand, as jobs.
    void Collect(const char* base, std::vector<TJob>& jobs)
    {
        for (; Next < Found.size(); ++Next) {
            const TRegion r = Found[Next];
            if (!Scan.DataSeen() || Next < Scan.FirstColumn()) continue;  // of an earlier table
            if (r.End - r.Begin < std::min<size_t>(4096, Threshold)) continue;  // stays in the skeleton
            if (HeaderOf != Scan.TableBegin()) {
                HeaderOf = Scan.TableBegin();
                HeaderOk = TableHeader(base + Scan.TableBegin(), Scan.DataKeyBegin() - Scan.TableBegin(), Types, Rows);
            }
            const size_t index = Next - Scan.FirstColumn();
            if (!HeaderOk || index >= Types.size() || !FastColumnHandles(Types[index])) continue;
            if ((r.End - r.Begin + 1) / 2 < Rows || Rows > quint64(kMaxTableRows)) continue;  // refused before anything is allocated
            jobs.push_back(TJob{r, base + r.Begin, Types[index], Rows});
        }
    }

    // Once the transfer is over, the columns still waiting are read on all cores: while it
    // ran, more readers slowed the transfer down, now nothing does.
    void AllHands()
    {
        std::lock_guard lock(M);
        Over.store(true, std::memory_order_relaxed);
        Limit = TColumnReaders::Most();
        CallReaders();
    }

    // Waits for the jobs at work and drops the others.
    void Quiet()
    {
        std::unique_lock lock(M);
        Queue.clear();
        Cv.wait(lock, [&] { return Running == 0; });
    }

    // Drops the jobs not taken and waits until no reader is left with this answer.
    void Dismiss()
    {
        std::unique_lock lock(M);
        Stop = true;
        Over.store(true, std::memory_order_relaxed);
        Queue.clear();
        Cv.wait(lock, [&] { return Running == 0 && Helpers == 0; });
    }
};

TEarlyColumns::TEarlyColumns(size_t threshold) : d(std::make_unique<Impl>(threshold)) {}

TEarlyColumns::~TEarlyColumns() { d->Dismiss(); }

void TEarlyColumns::Announced(size_t length) { d->Active = length >= d->Threshold; }

void TEarlyColumns::Arrived(const std::string& body)
{
    if (d->Active) d->ScanAndQueue(body.data(), body.size(), false);
}

void TEarlyColumns::Moving() { d->Quiet(); }

void TEarlyColumns::Finish(const std::string& body)
{
    if (!d->Active) return;
    // The scan ends here on the whole text; this thread then reads with the others.
    d->ScanAndQueue(body.data(), body.size(), true);
    d->AllHands();
    d->Work(false);
    {
        std::unique_lock lock(d->M);
        d->Cv.wait(lock, [&] { return d->Running == 0; });
    }
    d->Finished = true;
    d->FinishedData = body.data();
    d->FinishedSize = body.size();
}

namespace {
// The structure a table states before its "data": `text` runs from the table's '{' to
// its "data" key. False when it states no known column types and row count there.
bool TableHeader(const char* text, size_t length, std::vector<TFieldType>& types, quint64& rows)
{
    std::string json(text, length);
    while (!json.empty() && (json.back() == ' ' || json.back() == '\n' || json.back() == '\r' || json.back() == '\t'))
        json.pop_back();
    if (json.empty() || json.back() != ',') return false;
    json.back() = '}';
    rapidjson::Document doc;
    if (Parse(doc, json.data(), json.size()).IsError() || !doc.IsObject()) return false;
    const rapidjson::Value& top = doc;  // const iterators compare without ambiguity
    const auto cols = top.FindMember("columns");
    const auto rc = top.FindMember("rowCount");
    if (cols == top.MemberEnd() || !cols->value.IsArray() || rc == top.MemberEnd() || !rc->value.IsUint64()) return false;
    types.clear();
    for (const auto& ci : cols->value.GetArray()) {
        TFieldType ft = TFieldType::String;
        const auto ty = ci.IsObject() ? ci.FindMember("type") : ci.MemberEnd();
        if (!ci.IsObject() || ty == ci.MemberEnd() || !ty->value.IsString() || !FieldTypeFromName(ToQString(ty->value), ft))
            return false;
        types.push_back(ft);
    }
    rows = rc->value.GetUint64();
    return true;
}
}  // namespace

bool SplitAnswer(std::string& body, std::string& skeleton, TDetachedColumns& columns, const QString& who,
                 size_t threshold, TEarlyColumns* early)
{
    if (body.size() < threshold) return false;
    // The scan made while the body arrived went over this very text: its outcome is the
    // outcome of a scan now.
    TEarlyColumns::Impl* pre = early ? early->d.get() : nullptr;
    if (pre && !pre->FinishedOn(body, threshold)) pre = nullptr;
    std::vector<TRegion> found;
    if (pre) {
        if (!pre->ScanOk) return false;
        found = std::move(pre->Found);
    } else if (!FindColumns(body.data(), body.size(), found)) {
        return false;
    }
    std::vector<TRegion> regions;
    size_t detachedBytes = 0;
    for (const auto& r : found)
        if (r.End - r.Begin >= std::min<size_t>(4096, threshold)) {  // small columns stay where they are
            regions.push_back(r);
            detachedBytes += r.End - r.Begin + 1;
        }
    if (regions.empty()) return false;

    skeleton.clear();
    skeleton.reserve(body.size() - detachedBytes + regions.size() * 8 + 1);
    size_t pos = 0;
    for (size_t k = 0; k < regions.size(); ++k) {
        skeleton.append(body, pos, regions[k].Begin - pos);
        skeleton += std::to_string(k);
        pos = regions[k].End + 1;
    }
    skeleton.append(body, pos, std::string::npos);

    columns.Base = body.data();
    columns.Regions = std::move(regions);
    columns.Used.assign(columns.Regions.size(), false);
    columns.Prepared.clear();
    if (pre && !pre->Done.empty()) {
        columns.Prepared.resize(columns.Regions.size());
        for (size_t k = 0; k < columns.Regions.size(); ++k) {
            const auto it = pre->Done.find(columns.Regions[k].Begin);
            if (it != pre->Done.end() && it->second.End == columns.Regions[k].End)
                columns.Prepared[k] = std::move(it->second.Column);
        }
    }
    columns.Who = who;
    return true;
}

}  // namespace dbx::wire
