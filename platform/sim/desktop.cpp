/*
 * Plays the window system for programs under test: user actions are method calls, and the
 * program's replies are kept in lists and flags. start() comes first, as it sets the form and the
 * focus that the key methods work from. Handlers run inside userEvent(), which stops quietly when
 * end() throws and records the code of an uncaught platform::Failure. Once ended_ is set, further
 * actions do nothing.
 */
#include "sim/desktop.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "failure.h"

namespace sim {
namespace {

class SimPicture : public ui::PictureData {
 public:
  SimPicture(int w, int h) : w_(w), h_(h) {}
  int widthPixels() const override { return w_; }
  int heightPixels() const override { return h_; }

 private:
  int w_, h_;
};

class SimControlPeer : public ui::ControlPeer {
 public:
  explicit SimControlPeer(std::uint64_t handle) : handle_(handle) {}
  void update(ui::Change) override {}
  std::uint64_t nativeHandle() const override { return handle_; }

 private:
  std::uint64_t handle_;
};

class SimFormPeer : public ui::FormPeer {
 public:
  SimFormPeer(Desktop& desktop, ui::Form& form) : desktop_(desktop), form_(form) {}
  std::unique_ptr<ui::ControlPeer> attach(ui::Control&) override {
    // The step comes before the use, so the first control gets 0x10004 and the next 0x10008; no
    // two controls of a form share a handle.
    return std::make_unique<SimControlPeer>(nextHandle_ += 4);
  }
  void update(ui::FormChange what) override {
    if (what == ui::FormChange::Pointer) desktop_.notePointer(form_.pointer());
  }
  // A fixed single border of 4 pixels and a caption of 23 pixels, at 96 DPI.
  ui::Size outerSize() const override {
    // Sizes are in twips, 15 to the pixel at 96 DPI: 60 is the border, 345 the caption. A client
    // of 3000 by 2000 gives 3120 by 2465.
    const auto& c = form_.settings().client;
    return {c.width + 2 * 60, c.height + 2 * 60 + 345};
  }

 private:
  Desktop& desktop_;
  ui::Form& form_;
  std::uint64_t nextHandle_ = 0x10000;
};

// Where the focus can go: as the system does, hidden controls are passed over.
bool tabStop(const ui::Control& c) { return c.takesFocus() && c.visible(); }

}  // namespace

Desktop::Desktop(std::string programTitle) : title_(std::move(programTitle)) {}
Desktop::~Desktop() = default;

template <class F>
void Desktop::userEvent(F&& f) {
  if (ended_) return;
  try {
    f();
  } catch (const ProgramEnded&) {
    // The program is gone; nothing runs after it.
  } catch (const platform::Failure& failure) {
    unhandled_.push_back(failure.code());
  }
}

void Desktop::start(ui::Form& form) {
  form_ = &form;
  userEvent([&] {
    if (form.onLoad) form.onLoad();
  });
  // A load handler that failed still gets its window shown; only one that ended the program stops
  // here.
  if (ended_) return;
  shown_ = true;
  for (ui::Control* c : form.tabOrder())
    if (tabStop(*c)) {
      focus_ = c;
      break;
    }
}

void Desktop::click(ui::Button& button) {
  userEvent([&] { button.activate(); });
}

void Desktop::pressTab() {
  if (ended_ || !form_) return;
  const auto order = form_->tabOrder();
  if (order.empty()) return;
  auto at = std::find(order.begin(), order.end(), focus_);
  // When the focus is not in the list, starting at the last index makes the first step wrap to 0.
  // With three controls and the focus on index 2, the loop tries 0, 1, then 2 itself, so a lone
  // tab stop keeps the focus.
  std::size_t i = at == order.end() ? order.size() - 1 : static_cast<std::size_t>(at - order.begin());
  for (std::size_t step = 0; step < order.size(); ++step) {
    i = (i + 1) % order.size();
    if (tabStop(*order[i])) {
      focus_ = order[i];
      return;
    }
  }
}

void Desktop::pressSpace() {
  if (auto* b = dynamic_cast<ui::Button*>(focus_)) userEvent([&] { b->activate(); });
}

void Desktop::pressAlt(char letter) {
  if (ended_ || !form_) return;
  for (const auto& c : form_->controls())
    if (auto* b = dynamic_cast<ui::Button*>(c.get()); b && b->accessKey() == letter && b->enabled() && b->visible()) {
      focus_ = b;
      userEvent([&] { b->activate(); });
      return;
    }
}

void Desktop::typeChar(std::int16_t code) {
  if (!form_ || !form_->settings().keyPreview || !form_->onKeyPress) return;
  userEvent([&] {
    std::int16_t key = code;
    form_->onKeyPress(key);
  });
}

void Desktop::pick(ui::DriveList& list, int index) {
  userEvent([&] { form_->userChange([&] { list.pick(index); }); });
}

void Desktop::open(ui::DirList& list, int row) {
  userEvent([&] { form_->userChange([&] { list.open(row); }); });
}

std::unique_ptr<ui::FormPeer> Desktop::createPeer(ui::Form& form) { return std::make_unique<SimFormPeer>(*this, form); }

void Desktop::messageBox(const std::string& prompt, const std::string& title) {
  boxes_.push_back({prompt, title.empty() ? title_ : title});
  if (onMessageBox) onMessageBox(boxes_.back());
}

void Desktop::end() {
  // Set before the throw, so that once the exception is caught every later userEvent() returns at
  // once.
  ended_ = true;
  throw ProgramEnded{};
}

ui::Picture Desktop::loadPicture(const std::string& file) {
  const std::filesystem::path host = drives_.toHost(file);
  std::ifstream in(host, std::ios::binary);
  if (!in || std::filesystem::is_directory(host)) throw platform::Failure(platform::kFileNotFound, "File not found: " + file);
  std::array<unsigned char, 4> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const bool jpeg = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
  const bool bmp = head[0] == 'B' && head[1] == 'M';
  const bool gif = head[0] == 'G' && head[1] == 'I' && head[2] == 'F';
  // The length test is needed besides the signatures: a three-byte file holding just GIF matches
  // one but is refused. An accepted picture reports 0 by 0, since nothing past these four bytes is
  // read.
  if (in.gcount() < 4 || !(jpeg || bmp || gif)) throw platform::Failure(platform::kInvalidPicture, "Invalid picture: " + file);
  return ui::Picture{std::make_shared<SimPicture>(0, 0)};
}

ui::Picture Desktop::asset(ui::Asset which) {
  return which == ui::Asset::Icon ? ui::Picture{std::make_shared<SimPicture>(64, 64)}
                                  : ui::Picture{std::make_shared<SimPicture>(2380, 2024)};
}

// Returns as soon as loading is over, with no event loop; further events come from later calls.
int Desktop::run(ui::Form& form) {
  start(form);
  return 0;
}

}  // namespace sim
