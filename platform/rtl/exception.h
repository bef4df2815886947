#pragma once
// The one exception family of the client. Every server, transport and conversion error
// is an Exception that carries the class name the user sees in some messages
// ("EJPEG: ...") and the message text itself.
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : Exception(QStringLiteral("Exception"), std::move(message)) {}
    Exception(QString className, QString message)
        : FClassName(std::move(className)), FMessage(std::move(message)), FWhat(FMessage.toStdString()) {}
    ~Exception() override = default;

    const QString& ClassName() const noexcept { return FClassName; }
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    QString FClassName;
    QString FMessage;
    std::string FWhat;
};

// Declares a named exception class of the family: ZELVO_EXCEPTION(EConvertError, Exception).
#define ZELVO_EXCEPTION(Name, Base)                                                    \
    class Name : public Base {                                                         \
    public:                                                                            \
        explicit Name(QString message) : Base(QStringLiteral(#Name), std::move(message)) {} \
    protected:                                                                         \
        Name(QString className, QString message) : Base(std::move(className), std::move(message)) {} \
    };

ZELVO_EXCEPTION(EConvertError, Exception)      // text that is not a number, bad hex digit
ZELVO_EXCEPTION(EJSONException, Exception)     // JSON object form read/write failures
ZELVO_EXCEPTION(EDBXError, Exception)          // server errors and DBX-level failures
ZELVO_EXCEPTION(ETransportError, EDBXError)    // connection refused, time-out, broken answer
