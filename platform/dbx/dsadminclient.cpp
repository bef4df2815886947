/*
 * Checks, when a proxy is built, that it was given a connection that is open, with instance
 * ownership on by default. Deletes any marshaller or unmarshaller the proxy still holds when it is
 * destroyed.
 */
#include "platform/dbx/dsadminclient.h"

#include "platform/dbx/dbxconnection.h"
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/exception.h"

TDSAdminClient::TDSAdminClient(TDBXConnection* ADBXConnection) : TDSAdminClient(ADBXConnection, true) {}

TDSAdminClient::TDSAdminClient(TDBXConnection* ADBXConnection, bool AInstanceOwner)
    : FDBXConnection(ADBXConnection), FInstanceOwner(AInstanceOwner)
{
    if (!ADBXConnection || !ADBXConnection->IsOpen())
        throw EDBXError(QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
}

TDSAdminClient::~TDSAdminClient()
{
    delete FMarshal;
    delete FUnMarshal;
}
