#pragma once

#include "firmware/update_version_file.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class TfrmUpdate;
class WindowServices;

// The update check against the update server and the install of a newer
// program or model database.
class OnlineUpdate : public QObject {
    Q_OBJECT
public:
    OnlineUpdate(WindowServices& window, QObject* parent);
    ~OnlineUpdate() override;

    // Reads the local "version_control.xml" (FLocalDatabaseVersion and the
    // rest of the installed versions).
    void GetXMLDBVersion();
    // The program update check of the help menu; a failure reaches the
    // error box.
    void Update1Click();
    // The model database update check; an installed update restarts the
    // program.
    void DBUpdateClick();
    // A lost device enables Install of the database-update dialog again
    // while there is one.
    void EnableInstallButton();

    const VersionRecord& Versions() const { return FVersions; }
    // The database-update dialog while it exists.
    TfrmUpdate* UpdateForm() const;
    QString FVersionXmlUrl;

private:
    // Fetches the server's version file into "_control.tmp" and reads the
    // product's entry; returns what went wrong, empty when all was read.
    QString FetchRemoteVersions(UpdateProduct product);
    std::unique_ptr<TfrmUpdate> MakeDialog(bool databaseMode, const QString& captionKey, const QString& headlineKey);
    // The already-current dialog: no Install, no readme, the "updateimage".
    void ShowAlreadyCurrent(bool databaseMode, const QString& captionKey, const QString& headlineKey);
    // The sum of the download addresses' "Content-Length"; nothing when a
    // HEAD fails or gives no number.
    std::optional<qint64> DownloadSize(QString& fault);
    // The readme of the language as text; nothing when it cannot be fetched.
    std::optional<QString> FetchReadme(QString& fault);
    // What both checks say when the server did not give what they asked
    // for: "network_connect_fail" in the current language, then why.
    QString ServerFailureText(const QString& fault) const;
    // After an Install: the language file, model definition and pages again,
    // and the connect button once.
    void ReloadAfterInstall();

    WindowServices& FWindow;
    VersionRecord FVersions;
    QPointer<TfrmUpdate> FUpdateForm;
};
