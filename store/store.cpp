#include "store/store.h"

namespace zv {

void Store::_open_quick_topup_modal() {}

}  // namespace zv
