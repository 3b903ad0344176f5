// libsecret behind a bounded wait: its calls run on a private main context with a timer that
// cancels them, so a keyring that never answers cannot stall start-up.
#include "engine/platform/secret_service.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "engine/util/log.h"

namespace zv::platform::secret_service {
namespace {

// Lookup and store must share this schema and its "purpose" attribute, since libsecret matches
// items by them; changing either would leave an already stored key unfound. The entry with a null
// name ends the attribute list.
const SecretSchema* vault_schema() {
  static const SecretSchema schema = {
      "net.zorvik.vault",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

constexpr const char* PURPOSE = "vault-key";

// An empty address counts as no bus, so both public functions return before they build a context
// or wait.
bool bus_present() {
  const char* addr = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return addr && *addr;
}

// Runs one asynchronous libsecret call to completion or until the timer cancels it.
class BoundedCall {
 public:
  // Must be constructed before the libsecret call starts: an async call reports to the context
  // that is thread-default at its start, and wait() iterates only this one.
  explicit BoundedCall(int timeout_ms) : ctx_(g_main_context_new()), cancel_(g_cancellable_new()) {
    g_main_context_push_thread_default(ctx_);
    timer_ = g_timeout_source_new(guint(timeout_ms));
    g_source_set_callback(timer_, &BoundedCall::on_timeout, this, nullptr);
    g_source_attach(timer_, ctx_);
  }
  // The pop must pair with the constructor's push on the same thread, so the object stays a local
  // of one function.
  ~BoundedCall() {
    g_source_destroy(timer_);
    g_source_unref(timer_);
    if (result_) g_object_unref(result_);
    g_object_unref(cancel_);
    g_main_context_pop_thread_default(ctx_);
    g_main_context_unref(ctx_);
  }
  GCancellable* cancellable() { return cancel_; }
  // Runs inside wait(). The extra reference keeps the result alive after the callback returns,
  // until the destructor drops it.
  static void on_done(GObject*, GAsyncResult* res, gpointer self) {
    auto* me = static_cast<BoundedCall*>(self);
    me->result_ = G_ASYNC_RESULT(g_object_ref(res));
  }
  // Iterates until the callback delivered a result (cancellation delivers one too).
  GAsyncResult* wait() {
    while (!result_) g_main_context_iteration(ctx_, TRUE);
    return result_;
  }
  bool timed_out() const { return timed_out_; }

 private:
  // Cancelling does not end the wait by itself: the cancelled operation still calls on_done, with
  // an error for its finish function, and that ends the loop.
  static gboolean on_timeout(gpointer self) {
    auto* me = static_cast<BoundedCall*>(self);
    me->timed_out_ = true;
    g_cancellable_cancel(me->cancel_);
    return G_SOURCE_REMOVE;
  }
  GMainContext* ctx_;
  GCancellable* cancel_;
  GSource* timer_ = nullptr;
  GAsyncResult* result_ = nullptr;
  bool timed_out_ = false;
};

void log_error_once(const char* what, GError* err, bool timed_out) {
  log_info("vault", "secret service %s failed: %s", what,
           timed_out ? "no answer in time" : (err ? err->message : "unknown error"));
}

}  // namespace

Lookup lookup_vault_key(int timeout_ms) {
  Lookup out;
  if (!bus_present()) return out;
  BoundedCall call(timeout_ms);
  // The callback holds the address of `call`, so wait() must run before this function can leave.
  secret_password_lookup(vault_schema(), call.cancellable(), &BoundedCall::on_done, &call,
                         "purpose", PURPOSE, nullptr);
  GError* err = nullptr;
  gchar* secret = secret_password_lookup_finish(call.wait(), &err);
  if (err) {
    log_error_once("lookup", err, call.timed_out());
    g_error_free(err);
    return out;
  }
  // Null without an error means the service answered but holds no key, which the vault treats
  // differently from an unavailable service.
  if (!secret) {
    out.status = Status::not_found;
    return out;
  }
  out.status = Status::ok;
  // The text is copied before libsecret's buffer is freed; wiping the copy is left to the caller.
  out.secret = secret;
  secret_password_free(secret);
  return out;
}

// Storing under the same attributes replaces the earlier item, which is how a malformed key gets
// overwritten.
bool store_vault_key(const std::string& secret, int timeout_ms) {
  if (!bus_present()) return false;
  BoundedCall call(timeout_ms);
  secret_password_store(vault_schema(), SECRET_COLLECTION_DEFAULT, "Zorvik saved-password key",
                        secret.c_str(), call.cancellable(), &BoundedCall::on_done, &call, "purpose",
                        PURPOSE, nullptr);
  GError* err = nullptr;
  gboolean ok = secret_password_store_finish(call.wait(), &err);
  if (err) {
    log_error_once("store", err, call.timed_out());
    g_error_free(err);
    return false;
  }
  return ok;
}

}  // namespace zv::platform::secret_service
