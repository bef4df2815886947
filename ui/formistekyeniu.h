#pragma once
// Access-request web form: the distributor's page for a workstation that the server does
// not know, shown in an embedded browser.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui { class Tformistekyeni; }

class Tformistekyeni : public QDialog {
    Q_OBJECT
public:
    explicit Tformistekyeni(QWidget* AOwner);
    ~Tformistekyeni() override;

    std::unique_ptr<Ui::Tformistekyeni> ui;
    QWidget* sitem = nullptr;  // the web browser

    // Opens `address` in the browser exactly as given (nothing is encoded by the program).
    void Navigate(const QString& address);
    QString Adres() const { return FAdres; }

    void Button1Click();

private:
    QString FAdres;
};
