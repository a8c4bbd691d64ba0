// The whole API as a TypeScript program uses it; only checked (tsc --noEmit), never run. The calls marked as
// expected errors must stay errors: they show that the declarations type the calls instead of taking anything.
import { startEngine, sharedMemory, EngineLost, LEVELS, type Engine, type GoResult, type Info } from 'orlem';
import { levelOf, HIGHEST_LEVEL, LOWEST_LEVEL, type Level } from 'orlem/levels';

async function play(): Promise<string> {
  const engine: Engine = await startEngine({ hash: 16, seed: 1, engineUrl: '/engine/', reduced: sharedMemory() });
  const depths: number[] = [];
  const result: GoResult = await engine.go({
    fen: 'startpos', moves: ['e2e4'], movetime: 200, depth: 8, nodes: 1000, wtime: 1000, btime: 1000, winc: 10,
    binc: 10, movestogo: 20, interrupt: true,
    onInfo: (info: Info) => {
      if (info.depth !== undefined) depths.push(info.depth);
      if (info.score?.mate !== undefined) depths.push(info.score.mate);
      info.pv?.join(' ');
    },
  });
  const { bestmove, ponder } = await engine.go({ fen: '8/8/8/4k3/8/8/4K3/8 w - - 0 1', level: 3 });
  await engine.stop();
  await engine.setHash(32);
  await engine.newGame();
  engine.send('isready');
  const unsubscribe: () => void = engine.onLine((line: string) => line.length);
  unsubscribe();
  const hash = engine.options.get('Hash')?.max;
  const names: string[] = LEVELS.map((level: Level) => level.name);
  const level: Level = levelOf(HIGHEST_LEVEL - LOWEST_LEVEL);
  // @ts-expect-error: a level is a number
  await engine.go({ level: 'strong' });
  // @ts-expect-error: moves are a list of strings
  await engine.go({ moves: 'e2e4', depth: 1 });
  await engine.quit();
  await engine.ended;
  const lost: Error = new EngineLost('gone');
  return [result.bestmove, result.info, bestmove, ponder, hash, names, level.thinkMs, engine.name, engine.author,
    engine.reduced, lost, depths].join(' ');
}

play();
