// A guest session in Chromium against the local test server: the guest reaches the lobby, the
// credential the page keeps is sealed under the browser's non-extractable key, and a reload signs
// the same guest in again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const VIEW = { width: 480, height: 270 };
const suite = await h.setUpSuite(before, after);

// Every account call the page makes, with what it sent and what came back.
function recordAuth(page) {
  const calls = [];
  page.on('response', async (r) => {
    if (!r.url().includes('/api/v1/auth/')) return;
    const body = await r.text().catch(() => '');
    calls.push({ route: new URL(r.url()).pathname, sent: JSON.parse(r.request().postData() || '{}'),
                 reply: JSON.parse(body || '{}') });
  });
  return calls;
}

async function signInAsGuest(page) {
  await h.waitProbe(page, (q) => q.ui_state === 'login' && q.frames >= 2, 'the login screen');
  await page.evaluate(() => window.Module._zv_web_probe_guest_login());
  // The server's welcome moves the signed-in guest to the lobby.
  return h.waitProbe(page, (q) => q.signed_in && q.socket === 'open' && q.ui_state === 'lobby',
                     'the lobby');
}

const storageDump = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; i++) out[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
  return out;
});

// Waits for the background seal to reach local storage (it never holds the pending form).
async function storedGuest(page) {
  for (let i = 0; i < 50; i++) {
    const raw = await page.evaluate(() => localStorage.getItem('zorvik_guest_cred'));
    if (raw) return JSON.parse(raw);
    await page.waitForTimeout(100);
  }
  throw new Error('no guest credential in local storage');
}

test('a guest reaches the lobby, keeps a sealed credential, and a reload signs the same guest in', async () => {
  const ctx = await suite.browser.newContext({ viewport: VIEW });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  let calls = recordAuth(page);
  const first = await signInAsGuest(page);
  const { image } = await h.screenshot(page, 'web_lobby.png');
  assert.ok(h.colourCount(image, 0, 0, image.width, image.height) >= 6, 'the lobby is drawn');
  const created = calls.find((c) => c.route === '/api/v1/auth/guest');
  assert.ok(created, 'a new guest was asked for');
  const password = created.reply.guestPassword;
  assert.ok(password && created.reply.username === first.username);

  const cred = await storedGuest(page);
  assert.equal(cred.u, first.username);
  assert.match(cred.p, /^zvw1:[A-Za-z0-9+/=]+$/, 'sealed, never the pending form');
  const dump = await storageDump(page);
  for (const [k, v] of Object.entries(dump)) assert.ok(!v.includes(password), `${k} holds the password`);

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
  calls = recordAuth(page);
  const again = await signInAsGuest(page);
  assert.equal(again.username, first.username);
  const login = calls.find((c) => c.route === '/api/v1/auth/login');
  assert.ok(login && !calls.some((c) => c.route === '/api/v1/auth/guest'), 'no new guest');
  assert.deepEqual([login.sent.username, login.sent.password], [first.username, password]);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('a plain-text guest password from an older page is accepted and sealed at once', async () => {
  const ctx = await suite.browser.newContext({ viewport: VIEW });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  let calls = recordAuth(page);
  const first = await signInAsGuest(page);
  const password = calls.find((c) => c.route === '/api/v1/auth/guest').reply.guestPassword;
  await storedGuest(page);
  // The guest as an older page kept it: the password in the clear.
  await page.evaluate(([u, p]) => localStorage.setItem('zorvik_guest_cred', JSON.stringify({ u, p })),
                      [first.username, password]);
  await page.reload();
  calls = recordAuth(page);
  const again = await signInAsGuest(page);
  assert.equal(again.username, first.username);
  assert.equal(calls.find((c) => c.route === '/api/v1/auth/login').sent.password, password);
  let cred;
  for (let i = 0; i < 50 && !(cred && cred.p.startsWith('zvw1:')); i++) {
    await page.waitForTimeout(100);
    cred = await storedGuest(page);
  }
  assert.match(cred.p, /^zvw1:[A-Za-z0-9+/=]+$/);
  assert.ok(!Object.values(await storageDump(page)).some((v) => v.includes(password)));
  assert.deepEqual(errors, []);
  await ctx.close();
});
