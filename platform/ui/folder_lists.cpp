// Placeholder: the folder lists are being written.
#include "ui/folder_lists.h"

#include "failure.h"

namespace ui {

DriveList::DriveList(ControlArgs args, Volumes& volumes) : Control(Kind::DriveList, std::move(args)), drives_(volumes.drives()) {}
std::string DriveList::drive() const { return drives_.empty() ? std::string{} : drives_[static_cast<std::size_t>(index_)].text(); }
void DriveList::pick(int index) { index_ = index; if (onChange) onChange(); }
void DriveList::restore(int index) { index_ = index; }

DirList::DirList(ControlArgs args, Volumes& volumes) : Control(Kind::DirList, std::move(args)), volumes_(volumes) {}
void DirList::setPath(const std::string& text) { path_ = text; if (onChange) onChange(); }
void DirList::open(int) {}
void DirList::restore(State s) { path_ = std::move(s.path); rows_ = std::move(s.rows); }

FileList::FileList(FileListArgs args, Volumes& volumes)
    : Control(Kind::FileList, std::move(args.control)), volumes_(volumes), pattern_(std::move(args.pattern)) {}
void FileList::setPath(const std::string& folder) { path_ = folder; }
const std::string& FileList::entry(int i) const { return names_.at(static_cast<std::size_t>(i)); }
void FileList::select(int i) { index_ = i; }
void FileList::restore(State s) { path_ = std::move(s.path); names_ = std::move(s.names); }

}  // namespace ui
