// The page as the Chromium tests reach it: a puppeteer-core page, with the reads, waits and inputs the tests use
// written once. Each input waits, as a person would, for its element to be shown, enabled and still; each read
// waits for its element to exist; a wait for a selector waits, unless told otherwise, until the element is shown.
const STATE_MS = 30000;

// What a wait for a selector waits for, as puppeteer-core's options.
const SELECTOR_STATES = {
  visible: { visible: true },
  attached: {},
  hidden: { hidden: true },
};

export class TestPage {
  // page: puppeteer-core's page, for what only the driver offers.
  constructor(page) {
    this.page = page;
  }

  get mouse() {
    return this.page.mouse;
  }

  get keyboard() {
    return this.page.keyboard;
  }

  // Navigation, and what the page is.
  goto(address) {
    return this.page.goto(address);
  }

  reload() {
    return this.page.reload();
  }

  url() {
    return this.page.url();
  }

  on(event, handler) {
    this.page.on(event, handler);
  }

  close() {
    return this.page.close();
  }

  screenshot(options) {
    return this.page.screenshot(options);
  }

  // A script that runs in each document of the page before the document's own scripts.
  addInitScript(fn, ...args) {
    return this.page.evaluateOnNewDocument(fn, ...args);
  }

  // A session on Chromium's own protocol, for what the driver does not offer.
  cdp() {
    return this.page.createCDPSession();
  }

  // The clipboard opened to the page's own origin, for both reading and writing (a text is a sanitized write).
  allowClipboard() {
    return this.page.browserContext().overridePermissions(new URL(this.page.url()).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }

  // Runs fn in the page with the arguments, and resolves to what it returns.
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  $eval(selector, fn, ...args) {
    return this.page.$eval(selector, fn, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.page.$$eval(selector, fn, ...args);
  }

  // Waits until fn, run in the page with arg, returns a true value.
  waitForFunction(fn, arg, { timeout = STATE_MS } = {}) {
    return this.page.waitForFunction(fn, { timeout }, arg);
  }

  // state: 'visible' (shown), 'attached' (in the document), 'hidden' (not shown, or gone) or 'detached' (gone).
  async waitForSelector(selector, { state = 'visible', timeout = STATE_MS } = {}) {
    if (state === 'detached') {
      await this.waitForFunction((s) => document.querySelector(s) === null, selector, { timeout });
      return;
    }
    await this.page.waitForSelector(selector, { ...SELECTOR_STATES[state], timeout });
  }

  // Waits until the element's text matches the pattern (a RegExp, flags and all).
  waitForText(selector, pattern, { timeout = STATE_MS } = {}) {
    return this.waitForFunction(([s, source, flags]) => new RegExp(source, flags)
      .test(document.querySelector(s)?.textContent ?? ''), [selector, pattern.source, pattern.flags], { timeout });
  }

  waitForTimeout(ms) {
    return new Promise((resume) => setTimeout(resume, ms));
  }

  // Resolves when the page has loaded again after what started it: a click, say.
  waitForLoad({ timeout = STATE_MS } = {}) {
    return this.page.waitForNavigation({ waitUntil: 'load', timeout });
  }

  // Reads of one element, once it exists.
  async #read(selector, fn, ...args) {
    const element = await this.page.waitForSelector(selector, { timeout: STATE_MS });
    return element.evaluate(fn, ...args);
  }

  textContent(selector) {
    return this.#read(selector, (element) => element.textContent);
  }

  getAttribute(selector, name) {
    return this.#read(selector, (element, attribute) => element.getAttribute(attribute), name);
  }

  inputValue(selector) {
    return this.#read(selector, (element) => element.value);
  }

  isChecked(selector) {
    return this.#read(selector, (element) => element.checked);
  }

  isDisabled(selector) {
    return this.#read(selector, (element) => element.disabled);
  }

  async isEnabled(selector) {
    return !(await this.isDisabled(selector));
  }

  // Reads that do not wait: a missing element is hidden.
  async isVisible(selector) {
    const element = await this.page.$(selector);
    return element !== null && element.isVisible();
  }

  async isHidden(selector) {
    return !(await this.isVisible(selector));
  }

  async count(selector) {
    return (await this.page.$$(selector)).length;
  }

  // The element's box in the viewport, once it exists.
  async box(selector) {
    return (await this.page.waitForSelector(selector, { timeout: STATE_MS })).boundingBox();
  }

  async scrollIntoView(selector) {
    await this.#read(selector, (element) => element.scrollIntoView({ block: 'nearest' }));
  }

  // The accessibility tree under the element (the whole page's without one) as a screen reader is given it, a
  // line a node: role "name" [selected].
  async accessibleText(selector) {
    const root = selector ? await this.page.waitForSelector(selector, { timeout: STATE_MS }) : undefined;
    const lines = [];
    const walk = (node, depth) => {
      const selected = node.selected ? ' [selected]' : '';
      lines.push(`${'  '.repeat(depth)}${node.role} "${node.name ?? ''}"${selected}`);
      for (const child of node.children ?? []) walk(child, depth + 1);
    };
    walk(await this.page.accessibility.snapshot({ root }), 0);
    return lines.join('\n');
  }

  // Inputs, as a person makes them.
  click(selector) {
    return this.page.locator(selector).setTimeout(STATE_MS).click();
  }

  // The field's whole text replaced at once, as a paste does: focused, then one input event and one change.
  async fill(selector, text) {
    await this.waitForSelector(selector);
    await this.page.$eval(selector, (field, value) => {
      field.focus();
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
      field.dispatchEvent(new Event('change', { bubbles: true }));
    }, text);
  }

  async selectOption(selector, value) {
    await this.waitForSelector(selector);
    await this.page.select(selector, value);
  }

  async check(selector) {
    if (!(await this.isChecked(selector))) await this.click(selector);
  }

  async focus(selector) {
    await this.page.waitForSelector(selector, { timeout: STATE_MS });
    await this.page.focus(selector);
  }

  async press(selector, key) {
    await this.focus(selector);
    await this.page.keyboard.press(key);
  }
}
