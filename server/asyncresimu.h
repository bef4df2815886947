#pragma once
// A picture control that loads its picture from a web address in the background. The
// window stays usable while the picture downloads; the picture is shown (stretched to the
// control, keeping its proportions, centred, on a transparent ground) when it has
// arrived. The format follows the response's content type: PNG, bitmap or JPEG; anything
// else, anything that does not decode, and a body beyond the picture cap (announced or
// arriving) leaves the picture as it was.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class TAsyncResim : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Url READ Url WRITE SetUrl)

public:
    explicit TAsyncResim(QWidget* parent = nullptr);
    ~TAsyncResim() override;

    QString Url() const { return FUrl; }
    // A different address (exact comparison) is stored and, when not empty, downloaded.
    void SetUrl(const QString& url);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);

    bool Stretch() const { return true; }
    bool Proportional() const { return true; }
    bool Center() const { return true; }
    bool Transparent() const { return true; }

    // The control's own HTTP client.
    QNetworkAccessManager* HttpClient() const { return FHTTPClient.get(); }

    // Where the picture is drawn inside the control.
    QRect PictureRect() const;

Q_SIGNALS:
    // The picture has changed.
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ResimIste();
    void BasliklarGeldi(QNetworkReply* reply);
    void VeriGeliyor(QNetworkReply* reply);
    // Takes what has arrived into FGelen, up to the picture cap; false (FGelen emptied)
    // once the body is beyond it.
    bool Biriktir(QNetworkReply* reply);
    void Geldi(QNetworkReply* reply);
    bool ResimYukle(const QString& contentType, const QByteArray& content);
    void DropRequest();

    QString FUrl;
    std::unique_ptr<QNetworkAccessManager> FHTTPClient;
    QPointer<QNetworkReply> FHTTPRequest;
    // Read where data arrives, set for good when the control goes.
    std::shared_ptr<std::atomic<bool>> iptal;
    QImage FPicture;
    QByteArray FGelen;  // the running download's body so far
};
