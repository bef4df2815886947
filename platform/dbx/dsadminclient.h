#pragma once
// Base class of the DataSnap client proxies: the DBX connection the proxy works on, the
// instance-owner flag and the marshaller slots that hold a (un)marshaller only while one
// object is being converted.
#include <QString>

class TDBXConnection;
class TJSONMarshal;
class TJSONUnMarshal;

class TDSAdminClient {
public:
    // Raises EDBXError "Connection cannot be nil.  Make sure the connection has been
    // opened." when the connection is missing or closed; nothing is sent then.
    explicit TDSAdminClient(TDBXConnection* ADBXConnection);
    TDSAdminClient(TDBXConnection* ADBXConnection, bool AInstanceOwner);
    virtual ~TDSAdminClient();
    TDSAdminClient(const TDSAdminClient&) = delete;
    TDSAdminClient& operator=(const TDSAdminClient&) = delete;

    bool InstanceOwner() const { return FInstanceOwner; }

protected:
    TDBXConnection* FDBXConnection = nullptr;
    bool FInstanceOwner = true;
    TJSONMarshal* FMarshal = nullptr;
    TJSONUnMarshal* FUnMarshal = nullptr;
};
