// The feed updater's install step for a replaceable install folder: the verified archive is
// unpacked beside the folder, checked to be the offered build and swapped in by the staged
// installer (InstallFolder, AppInstaller) on the worker pool; a failure becomes the update
// error that the person is shown, and the folder stays as it was.
//
// Main thread; the pool, the file system and the Trash must outlive the step.
#pragma once

#include <filesystem>

#include "app/updates/FeedUpdater.h"

namespace nolt {

class FileSystem;
class ThreadPool;
class Trash;

namespace UpdateInstallStep {

FeedUpdater::Install inPlace(ThreadPool& pool, FileSystem& files, Trash& trash, std::filesystem::path folder);

}  // namespace UpdateInstallStep

}  // namespace nolt
