/*
 * Reads back what the rig holds: the dialog's heading, empty without a label, and the recorded
 * request addresses cut down to their paths.
 */
#include "settings/settings_fixture.h"

#include "core/modal_window.h"

namespace zv::settingstest {

std::string SettingsRig::title() const {
  const ui::Label* l = m.modal.modal_title_lbl.get();
  return l ? l->text() : "";
}

std::vector<std::string> SettingsRig::http_paths() const {
  std::vector<std::string> out;
  for (const std::string& url : rig.http.urls) {
    const size_t scheme = url.find("://");
    // Starts past "://", whose own slashes would otherwise match first.
    const size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    out.push_back(path == std::string::npos ? "/" : url.substr(path));
  }
  return out;
}

}  // namespace zv::settingstest
