import { startEngine } from 'orlem';
const engine = await startEngine();
document.title = `${engine.reduced ? 'reduced' : 'full'} ${(await engine.go({ depth: 5 })).bestmove}`;
