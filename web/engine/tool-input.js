// The tools (bench, perft) under Node read no input: to the engine code they share, standard input has ended,
// as it has for a native tool started with its input from /dev/null.
Module.orlemInput = {
  ready: () => true,
  read: () => 0,
  wait: () => {},
};
