// Sessions in Chromium against the local test server, started by pressing the login screen's own
// buttons: the guest reaches the lobby, a registered account becomes a saved slot, what the page
// keeps is sealed under the browser's non-extractable key, and after a reload the stored guest and
// the saved slot sign the same accounts in again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const VIEW = { width: 480, height: 270 };
const suite = await h.setUpSuite(before, after);

const inLobby = (q) => q.signed_in && q.socket === 'open' && q.ui_state === 'lobby';

// Presses the guest button on the login screen; the server's welcome moves the guest to the lobby.
async function signInAsGuest(page) {
  await h.waitProbe(page, (q) => q.ui_state === 'login' && q.frames >= 2, 'the login screen');
  await h.press(page, 'btn_guest_ref');
  return h.waitProbe(page, inLobby, 'the lobby');
}

// Waits for the background seal to reach local storage (it never holds the pending form); `ok`
// says when the stored value is the one waited for.
async function stored(page, key, ok = () => true) {
  let last = null;
  for (let i = 0; i < 50; i++) {
    const raw = await page.evaluate((k) => localStorage.getItem(k), key);
    if (raw) {
      last = JSON.parse(raw);
      if (ok(last)) return last;
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`no ${key} as expected in local storage; last: ${JSON.stringify(last)}`);
}

const SEALED = /^zvw1:[A-Za-z0-9+/=]+$/;

// Neither as typed nor as it reads inside JSON text.
async function assertNoPasswordStored(page, password) {
  const forms = [password, JSON.stringify(password).slice(1, -1)];
  for (const [k, v] of Object.entries(await h.storageDump(page)))
    for (const f of forms) assert.ok(!v.includes(f), `${k} holds the password`);
}

test('a guest reaches the lobby, keeps a sealed credential, and a reload signs the same guest in', async () => {
  const ctx = await suite.browser.newContext({ viewport: VIEW });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  let calls = h.recordAuth(page);
  const first = await signInAsGuest(page);
  const { image } = await h.screenshot(page, 'web_lobby.png');
  assert.ok(h.colourCount(image, 0, 0, image.width, image.height) >= 6, 'the lobby is drawn');
  const created = calls.find((c) => c.route === '/api/v1/auth/guest');
  assert.ok(created, 'a new guest was asked for');
  const password = created.reply.guestPassword;
  assert.ok(password && created.reply.username === first.username);

  const cred = await stored(page, 'zorvik_guest_cred');
  assert.equal(cred.u, first.username);
  assert.match(cred.p, SEALED, 'sealed, never the pending form');
  await assertNoPasswordStored(page, password);
  // A guest never becomes a saved slot.
  assert.equal(await page.evaluate(() => localStorage.getItem('zv_saved_accounts_v1')), null);

  // The key is WebCrypto's own, kept in IndexedDB, and its bytes cannot be taken out.
  const key = await page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('zorvik_vault');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const get = req.result.transaction('keys').objectStore('keys').get('k1');
      get.onsuccess = () => resolve({ type: get.result.type, extractable: get.result.extractable,
                                      algorithm: get.result.algorithm.name });
    };
  }));
  assert.deepEqual(key, { type: 'secret', extractable: false, algorithm: 'AES-GCM' });

  // After a reload the stored guest is opened again and used to sign in.
  await page.reload();
  calls = h.recordAuth(page);
  const again = await signInAsGuest(page);
  assert.equal(again.username, first.username);
  const login = calls.find((c) => c.route === '/api/v1/auth/login');
  assert.ok(login && !calls.some((c) => c.route === '/api/v1/auth/guest'), 'no new guest');
  assert.deepEqual([login.sent.username, login.sent.password], [first.username, password]);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('a registered account becomes a sealed saved slot, and after a reload its slot signs it in', async () => {
  const ctx = await suite.browser.newContext({ viewport: VIEW });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  await h.waitProbe(page, (q) => q.ui_state === 'login' && q.frames >= 2, 'the login screen');
  const user = `web_${Date.now() % 1000000}`, password = 'Pa"ss\\word 1';
  let calls = h.recordAuth(page);
  await h.press(page, 'btn_open_reg_ref');
  await h.typeInto(page, 'login_user_inp', user);
  await h.typeInto(page, 'login_pass_inp', password);
  await h.typeInto(page, 'login_nick_inp', 'Web Racer');
  await h.press(page, 'btn_reg_ref');
  const first = await h.waitProbe(page, inLobby, 'the lobby');
  assert.equal(first.username, user);
  const reg = calls.find((c) => c.route === '/api/v1/auth/register');
  assert.deepEqual([reg.sent.username, reg.sent.password, reg.sent.nickname],
                   [user, password, 'Web Racer']);

  const slots = await stored(page, 'zv_saved_accounts_v1', (s) => s.length === 1 && SEALED.test(s[0].p));
  assert.deepEqual([slots[0].u, slots[0].nick], [user, 'Web Racer']);
  await assertNoPasswordStored(page, password);

  // A reload shows the slot; pressing it signs in with the opened password.
  await page.reload();
  calls = h.recordAuth(page);
  await h.waitProbe(page, (q) => q.ui_state === 'login' && q.slots === 1, 'the saved slot');
  await h.press(page, 'login_slot_btn_0');
  const again = await h.waitProbe(page, inLobby, 'the lobby from the slot');
  assert.equal(again.username, user);
  const login = calls.find((c) => c.route === '/api/v1/auth/login');
  assert.deepEqual([login.sent.username, login.sent.password], [user, password]);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('a plain-text guest password from an older page is accepted and sealed at once', async () => {
  const ctx = await suite.browser.newContext({ viewport: VIEW });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  let calls = h.recordAuth(page);
  const first = await signInAsGuest(page);
  const password = calls.find((c) => c.route === '/api/v1/auth/guest').reply.guestPassword;
  await stored(page, 'zorvik_guest_cred');
  // The guest as an older page kept it: the password in the clear.
  await page.evaluate(([u, p]) => localStorage.setItem('zorvik_guest_cred', JSON.stringify({ u, p })),
                      [first.username, password]);
  await page.reload();
  calls = h.recordAuth(page);
  const again = await signInAsGuest(page);
  assert.equal(again.username, first.username);
  assert.equal(calls.find((c) => c.route === '/api/v1/auth/login').sent.password, password);
  const cred = await stored(page, 'zorvik_guest_cred', (c) => SEALED.test(c.p));
  assert.match(cred.p, SEALED);
  await assertNoPasswordStored(page, password);
  assert.deepEqual(errors, []);
  await ctx.close();
});
