// The import center's faces in the running app, made with the library window: the progress
// panel, drops and settings section over the import center (App.imports), whose stale staging
// goes and whose watched folder starts being polled as they are made, and the "Import Granola
// notes" sheet (App.granola) over its own import.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <filesystem>
#include <memory>

#include "app/base/FileQuestions.h"
#include "app/base/Published.h"

namespace nolt {

class FileSystem;
class GranolaImport;
class GranolaImportFacade;
class ImportCenter;
class ImportCenterFacade;
class MainLoop;
class MeetingStore;

class ImportCenterParts {
public:
    struct Needs {
        MainLoop& loop;
        FileSystem& files;
        MeetingStore& store;
        ImportCenter& center;
        // The Granola export's panel.
        FileQuestions& panels;
        // Whether the window shows the Granola sheet, and closing it.
        Published<bool>& showingGranola;
        // The folder the import settings show as "~".
        std::filesystem::path home;
    };

    explicit ImportCenterParts(Needs needs);
    ~ImportCenterParts();
    ImportCenterParts(const ImportCenterParts&) = delete;
    ImportCenterParts& operator=(const ImportCenterParts&) = delete;

    ImportCenterFacade& imports() { return *imports_; }
    GranolaImportFacade& granola() { return *granolaFace_; }

private:
    std::unique_ptr<ImportCenterFacade> imports_;
    std::unique_ptr<GranolaImport> granola_;
    std::unique_ptr<GranolaImportFacade> granolaFace_;
};

}  // namespace nolt
