// The one owner of the engine: play, analysis and review each hand it a job, a search of one position, and the
// newest job is the one the engine works on. A new job stops the one before; cancel() stops whatever runs. A
// stopped job's answer and its later reports are never handed back, so a reply that comes after the position it
// was for is gone cannot reach the page.
export class EngineOwner {
  #job = null;

  // engine: the link to the engine (engine.js's Engine).
  constructor(engine) {
    this.engine = engine;
  }

  // What the engine works on now: 'play', 'analysis', 'review', or null.
  get kind() {
    return this.#job?.kind ?? null;
  }

  // Runs a job: {kind, fen, moves, go, onInfo}. Resolves to the engine's best move in UCI ("(none)" when it has
  // none), or to null when a newer job or cancel() took the engine first. Rejects with EngineLost when the engine
  // is gone.
  async compute({ kind, fen, moves = [], go, onInfo = () => {} }) {
    const job = { kind };
    const before = this.#job;
    this.#job = job;
    if (before) this.engine.stop().catch(() => {});
    try {
      const best = await this.engine.search({ fen, moves, go, onInfo: (info) => {
        if (this.#job === job) onInfo(info);
      } });
      return this.#job === job ? best : null;
    } finally {
      if (this.#job === job) this.#job = null;
    }
  }

  // Stops the job that runs, if any (of the given kind only, when one is named); resolves once the engine is
  // free.
  async cancel(kind = null) {
    if (kind !== null && this.kind !== kind) return;
    this.#job = null;
    await this.engine.stop().catch(() => {});
  }

  // The engine was lost or started again: no job runs any more.
  reset() {
    this.#job = null;
  }
}
