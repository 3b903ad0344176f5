/*
 * Keeps op rows in a hash map keyed by op name, which dispatch and dispatch_text look up. A row
 * begins with add; add_text can then fill its second entry, so the order of those two calls
 * matters. Refused registrations from both end up in one list.
 */
#include "core/main_registries.h"

#include <algorithm>

namespace zv {

bool OpTable::add(const std::string& op, const std::string& owner, OpHandler handler) {
  if (!rows_.emplace(op, Row{owner, std::move(handler), {}}).second) {
    duplicates_.push_back(op + " (" + owner + ")");
    return false;
  }
  return true;
}

bool OpTable::dispatch(const std::string& op, const Json& d) const {
  auto it = rows_.find(op);
  if (it == rows_.end() || !it->second.handler) return false;
  // Rows are never removed, so the handler outlives its call even if it adds rows.
  it->second.handler(d);
  return true;
}

bool OpTable::add_text(const std::string& op, std::function<bool(std::string_view)> handler) {
  auto it = rows_.find(op);
  // A missing row and an already filled text entry are refused alike, both noted as "op (text)".
  if (it == rows_.end() || it->second.text_handler) {
    duplicates_.push_back(op + " (text)");
    return false;
  }
  it->second.text_handler = std::move(handler);
  return true;
}

bool OpTable::dispatch_text(const std::string& op, std::string_view d_text) const {
  auto it = rows_.find(op);
  return it != rows_.end() && it->second.text_handler && it->second.text_handler(d_text);
}

std::vector<std::string> OpTable::text_ops() const {
  std::vector<std::string> out;
  for (const auto& [op, row] : rows_)
    if (row.text_handler) out.push_back(op);
  // The map has no fixed order; sorting keeps the result the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

std::string OpTable::describe() const {
  std::vector<std::pair<std::string, std::string>> rows;
  rows.reserve(rows_.size());
  for (const auto& [op, row] : rows_) rows.emplace_back(op, row.owner);
  std::sort(rows.begin(), rows.end());
  size_t w = 0;
  // The longest op sets the column, so the padding can't go below 2: ops of 4 and 9 characters get
  // 7 and 2 spaces.
  for (const auto& r : rows) w = std::max(w, r.first.size());
  std::string out;
  for (const auto& [op, owner] : rows)
    out += op + std::string(w - op.size() + 2, ' ') + owner + "\n";
  return out;
}

}  // namespace zv
