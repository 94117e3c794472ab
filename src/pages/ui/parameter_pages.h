#pragma once

#include "core/model.h"

#include <QObject>
#include <QString>

class QThreadPool;
class WindowServices;
struct ModelPictures;

// The parameter pages of the model in FModel: loading the model definition
// (on this thread or in the background after an identification), building
// the pages and their side-bar entries, and showing the device's settings.
class ParameterPages : public QObject {
    Q_OBJECT
public:
    ParameterPages(WindowServices& window, QObject* parent);

    // Loads a model definition into FModel on this thread: an empty section
    // loads the identified device's model, a section name that section alone
    // (which then becomes FController). Supersedes a worker load under way.
    void LoadDefinitions(const QString& section);
    // Clears FDefinitionsLoaded and loads the identified device's model in
    // the background; the newest load's result is applied on this thread.
    void StartDefinitionsLoad();
    // Waits, letting events run, until FDefinitionsLoaded is set or the
    // window closes; true when the definitions are there.
    bool WaitForDefinitions();
    // Shut-down: a load still running reads snapshots the window gave it.
    void WaitForLoads();

    // Rebuilds the parameter pages from FModel, offers their side-bar entries
    // and, with an identified device, shows its settings in them. A build
    // that ends with an error leaves the pages made before it and takes the
    // settings buttons away (see PagesIncomplete) before the error goes on.
    void BuildParameterPages();
    // The last build ended with an error: the pages are not the model's and
    // were not filled from the device, so nothing may be written from them
    // until an identification builds the pages again.
    bool PagesIncomplete() const { return FBuildFailed; }
    // An identification starts: its own build decides anew.
    void ForgetBuildFailure() { FBuildFailed = false; }
    // Shows FDeviceBuffer in the page controls and acts on what that found.
    void ShowDeviceSettings();

private:
    void BuildPages();
    void ApplyDefinitionsResult(quint64 generation, bool loaded, const VERSION& model, const ModelPictures& pictures);

    WindowServices& FWindow;
    quint64 FLoadGeneration = 0;
    QThreadPool* FLoaderPool = nullptr; // the model definition worker
    bool FBuildFailed = false;
};
