'use strict';
// Seeded random gestures for the pages' robustness tests: the same seed plays the same
// gestures, and SUITE_RANDOM_SEED replays the one a failure names.

// mulberry32: small, and the same sequence in every node.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    chance: (p) => next() < p,
    // An integer from low to high, both included.
    pick: (low, high) => low + Math.floor(next() * (high - low + 1)),
    one: (items) => items[Math.floor(next() * items.length)],
  };
}

function seeds(fixed) {
  const named = process.env.SUITE_RANDOM_SEED;
  return named ? [Number(named)] : fixed;
}

// Plays `count` gestures from the seed, checking after each; a failure names the seed,
// the gesture and the last ones before it.
async function playSeeded(seed, count, gesture, check) {
  const random = generator(seed);
  const history = [];
  for (let i = 0; i < count; ++i) {
    let name = '';
    try {
      name = await gesture(random);
      history.push(name);
      if (history.length > 12) history.shift();
      await check(name, i);
    } catch (error) {
      error.message = `SUITE_RANDOM_SEED=${seed} replays this; gesture ${i}:\n  ${history.join('\n  ')}\n${error.message}`;
      throw error;
    }
  }
}

module.exports = { generator, seeds, playSeeded };
