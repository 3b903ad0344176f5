// The client in Chromium, hosted by our page and by pages of the tests' own, against the local
// test server: it renders, takes its language from the page, and stands pages that lack or break
// the page functions.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

// Small pages draw fastest in the software renderer; the screenshot uses a larger one.
const VIEW = { width: 480, height: 270 };
const SHOT_VIEW = { width: 960, height: 540 };
const suite = await h.setUpSuite(before, after);

async function context(opts = {}) {
  return suite.browser.newContext({ viewport: VIEW, ...opts });
}

test('our page shows the loading bar, then the client draws the login screen', async () => {
  const ctx = await context({ viewport: SHOT_VIEW });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  assert.ok(await page.locator('#loading .bar').isVisible(), 'loading bar while the preload runs');
  await h.waitProbe(page, (p) => p.ui_state === 'login' && p.frames >= 6, 'the login screen');
  assert.equal(await page.locator('#loading').isVisible(), false, 'the bar goes once running');
  const { image } = await h.screenshot(page, 'web_login.png');
  assert.equal(image.width, SHOT_VIEW.width);
  // Not a blank canvas: the 3D world's sky and ground, and the screen's widgets.
  assert.ok(h.colourCount(image, 0, 0, SHOT_VIEW.width, SHOT_VIEW.height) >= 6, 'not blank');
  assert.deepEqual(errors, []);
  await ctx.close();
});

// The start language comes from the page's globals, only as an exact "en" or "vi" text.
const LANG_CASES = [
  { name: 'vi text', script: "window.__KESTROM_INITIAL_LANG__ = 'vi';", lang: 'vi' },
  { name: 'en text', script: "window.__KESTROM_INITIAL_LANG__ = 'en';", lang: 'en' },
  { name: 'missing', script: '', lang: 'en' },
  { name: 'capitalised', script: "window.__KESTROM_INITIAL_LANG__ = 'VI';", lang: 'en' },
  { name: 'an array', script: "window.__KESTROM_INITIAL_LANG__ = ['vi'];", lang: 'en' },
  { name: 'a throwing getter',
    script: "Object.defineProperty(window, '__KESTROM_INITIAL_LANG__', { get() { throw new Error('no'); } });",
    lang: 'en' },
];
// Cases run side by side, each page in its own renderer process.
test('the start language follows __KESTROM_INITIAL_LANG__', { concurrency: true }, async (t) => {
  const ctx = await context({ locale: 'vi-VN' });
  const runs = LANG_CASES.map((c) => t.test(c.name, async () => {
    const { page, errors } = await h.openPage(ctx, suite.server.origin, { html: h.barePage(c.script) });
    const p = await h.waitProbe(page, (q) => q.frames >= 1, 'the client to run');
    assert.equal(p.lang, c.lang);
    assert.deepEqual(errors, []);
    await page.close();
  }));
  runs.push(t.test("our page's ?lang=vi", async () => {
    const { page } = await h.openPage(ctx, suite.server.origin, { query: '?lang=vi' });
    const p = await h.waitProbe(page, (q) => q.frames >= 4, 'the client to run');
    assert.equal(p.lang, 'vi');
    await page.close();
  }));
  await Promise.all(runs);
  await ctx.close();
});

// Every page function throws, or answers with an object, a promise or a function; every global
// holds a wrong kind. The client must run as it does on a page that defines none of them.
const PAGE_NAMES = ['__zvOpenMobileInput', '__zvConsumeMobileInput', '__zvVoiceGetState',
  '__zvVoicePopOutgoing', '__zvVoiceToggleMic', '__zvVoiceSetMute', '__zvVoicePlayChunk',
  '__triggerHaptic', '__setTiltControl', '__setTiltSensitivity', '__recalibrateTilt',
  '__ZV_SHARE_LINK__', '__ZV_SHARE_RACE_CARD__', '__ZV_COPY_TEXT__', '__openTopupSheet', 'open'];
const HOSTILE_CASES = [
  { name: 'no page functions at all', script: '' },
  { name: 'functions that throw',
    script: `${JSON.stringify(PAGE_NAMES)}.forEach(n => { window[n] = () => { throw new Error(n); }; });` },
  { name: 'functions that answer the wrong kind',
    script: `${JSON.stringify(PAGE_NAMES)}.forEach((n, i) => {
      window[n] = () => [{ reqId: 1, submitted: true, text: 'x' }, Promise.resolve('x'), () => 1,
                         NaN, Symbol('s')][i % 5]; });
      window.__KESTROM_IS_MOBILE__ = 'true'; window.__ZV_CHALLENGE_CODE__ = { code: 'X' };
      window.__TILT_STEER__ = 'left'; window.__KESTROM_EXPLICIT_LANG__ = 'yes';` },
];
test('a page lacking or breaking its functions changes nothing', { concurrency: true }, async (t) => {
  const ctx = await context();
  await Promise.all(HOSTILE_CASES.map((c) => t.test(c.name, async () => {
    const { page, errors } = await h.openPage(ctx, suite.server.origin, { html: h.barePage(c.script) });
    await h.waitProbe(page, (q) => q.ui_state === 'login' && q.frames >= 3, 'the login screen');
    // Presses reach the kit's buttons (haptics) and unlock sound; keys go to the canvas.
    await page.mouse.click(VIEW.width / 2, VIEW.height / 2);
    await page.keyboard.press('Tab');
    const before = await h.probe(page);
    const p = await h.waitProbe(page, (q) => q.frames >= before.frames + 3, 'frames after input');
    assert.equal(p.ui_state, 'login');
    assert.equal(p.lang, 'en');
    assert.deepEqual(errors, []);
    await page.close();
  })));
  await ctx.close();
});

// The browser says what the device is: a phone's user agent, or a touch screen with a coarse
// pointer, starts the client as a mobile device though the page sets no __KESTROM_IS_MOBILE__.
const PHONE_UA = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) '
  + 'Chrome/120.0.0.0 Mobile Safari/537.36';
const DEVICE_CASES = [
  { name: 'a desktop', opts: {}, mobile: false },
  { name: 'a phone', opts: { isMobile: true, hasTouch: true, userAgent: PHONE_UA }, mobile: true },
  { name: 'a touch screen as the pointer', opts: { isMobile: true, hasTouch: true }, mobile: true },
  { name: "a phone's user agent alone", opts: { userAgent: PHONE_UA }, mobile: true },
];
test('the device kind comes from the browser', { concurrency: true }, async (t) => {
  await Promise.all(DEVICE_CASES.map((c) => t.test(c.name, async () => {
    const ctx = await context(c.opts);
    const { page, errors } = await h.openPage(ctx, suite.server.origin, { html: h.barePage('') });
    const p = await h.waitProbe(page, (q) => q.ui_state === 'login' && q.frames >= 2, 'login');
    assert.equal(p.mobile, c.mobile);
    assert.deepEqual(errors, []);
    await ctx.close();
  })));
});

test('a two-finger touch reaches the client as two fingers', async () => {
  const ctx = await context({ hasTouch: true });
  const { page, errors } = await h.openPage(ctx, suite.server.origin);
  await h.waitProbe(page, (q) => q.frames >= 3, 'the client to run');
  const cdp = await ctx.newCDPSession(page);
  const points = [{ x: 120, y: 120, id: 1 }, { x: 360, y: 150, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchMove', touchPoints: points.map((p) => ({ ...p, x: p.x + 20 })) });
  let p = await h.waitProbe(page, (q) => q.max_fingers >= 2, 'two fingers down', 20000);
  assert.equal(p.max_fingers, 2);
  assert.equal(p.touch_downs, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  p = await h.waitProbe(page, (q) => q.fingers_down === 0, 'both fingers up', 20000);
  assert.deepEqual(errors, []);
  await ctx.close();
});
