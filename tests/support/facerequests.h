#pragma once
// Notes every font whose face is looked up (its first measure or draw) while it lives, as "Name
// height weight", e.g. "Arial -16 700".

#include <cstring>
#include <string>
#include <vector>

#include "graphics/text/fonthandles.h"

namespace uitest {

class FaceRequests {
 public:
  FaceRequests() {
    ui::ObserveFaceLookUps([this](const ui::LOGFONTA& lf) {
      list_.push_back(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, ui::LF_FACESIZE)) + " " +
                      std::to_string(lf.lfHeight) + " " + std::to_string(lf.lfWeight));
    });
  }
  ~FaceRequests() { ui::ObserveFaceLookUps(nullptr); }
  FaceRequests(const FaceRequests&) = delete;
  FaceRequests& operator=(const FaceRequests&) = delete;

  const std::vector<std::string>& List() const { return list_; }

 private:
  std::vector<std::string> list_;
};

}  // namespace uitest
