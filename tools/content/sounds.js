'use strict';
// Sound recipes for every effect and background tune the screens play.
//
// Everything is synthesised with sox (no recorded samples), one note or
// layer per call, with argument vectors only. sox runs in repeatable mode
// (-R) without dither (-D), so the same recipe gives the same bytes on every
// build. Files are mono 22.05 kHz MP3 at 56 kbit/s.
//
//   const sounds = require('./sounds.js');
//   sounds.build('ef_btn.mp3', 'build/assets/ef_btn.mp3', '/tmp/work');

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

// Synthesis runs at 44.1 kHz (sox's plucked string needs it); the files
// are resampled to 22.05 kHz when they are encoded. 56 kbit/s is the
// lowest rate at 22.05 kHz whose frames hold the encoder's header.
const RATE = 44100;
const FILE_RATE = 22050;
const KBPS = 56;

// sox's own errors and warnings (clipping above all) reach the build's
// stderr, so a recipe that overdrives shows up in the log.
function sox(args) {
  try {
    execFileSync('sox', ['-V2', '-R', '-D', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
  } catch (err) {
    throw new Error(`sounds: sox ${args.join(' ')} failed (${err.status === undefined ? err.message : `exit ${err.status}`})`);
  }
}

// Output format of every intermediate file.
const OUT = ['-b', '16', '-r', String(RATE), '-c', '1'];

function samples(seconds) {
  return Math.max(1, Math.round(seconds * RATE));
}

function midiHz(midi) {
  return 440 * Math.pow(2, (midi - 69) / 12);
}

function hz(f) {
  return f.toFixed(3);
}

// One synthesised layer of n samples. The null input must carry the rate,
// or sox counts the samples at its own default rate and resamples. The
// synth starts at half level so filters and mixes keep headroom; every
// sound is normalised at its end anyway.
function layer(file, n, synth, effects) {
  sox(['-r', String(RATE), '-c', '1', '-n', ...OUT, file, 'synth', `${n}s`, ...synth, 'vol', '0.5', ...effects]);
}

// Envelope: attack and release in samples, clamped to the note length.
function envelope(n, attack, release, shape = 'h') {
  const a = Math.min(attack, Math.floor(n / 2));
  const r = Math.min(release, n - a);
  return ['fade', shape, `${a}s`, `${n}s`, `${r}s`];
}

// Timbres. Each returns the synth and effect arguments of one note.
const timbres = {
  // Plucked string: sox's plucked synth, softened; a short release so a
  // note cut by the next one never clicks.
  pluck(f, n) {
    return {
      synth: ['pluck', hz(f)],
      effects: [...envelope(n, 22, samples(0.05), 't'), 'lowpass', '2800', 'vol', '0.9'],
    };
  },
  // Flute-like: a sine with a weak triangle body, slow breath of an attack
  // and a gentle tremolo.
  flute(f, n) {
    return {
      synth: ['sine', hz(f), 'triangle', 'mix', hz(f)],
      effects: [...envelope(n, samples(0.07), samples(0.14), 'q'), 'tremolo', '5', '12', 'lowpass', '2400'],
    };
  },
  // Soft low string under the tune: a triangle that decays over the note.
  bass(f, n) {
    return {
      synth: ['triangle', hz(f)],
      effects: [...envelope(n, samples(0.015), Math.floor(n * 0.8), 'h'), 'lowpass', '700', 'vol', '0.9'],
    };
  },
};

// Numbered notation: degree 1-7 (0 is a rest) of the major scale on `key`,
// each ' an octave up and each , an octave down; a note lasts one beat, each
// following - adds a beat, a trailing _ halves it and a trailing . makes it
// one and a half. Bar lines | are only for reading.
const DEGREE = { 1: 0, 2: 2, 3: 4, 4: 5, 5: 7, 6: 9, 7: 11 };

function parseTune(text, key) {
  const notes = [];
  for (const tok of text.split(/\s+/).filter((t) => t && t !== '|')) {
    const m = /^([0-7])([',]*)(_?)(\.?)$/.exec(tok);
    if (tok[0] === '-' && /^-+$/.test(tok)) {
      if (!notes.length) throw new Error(`sounds: tune starts with a hold`);
      notes[notes.length - 1].beats += tok.length;
      continue;
    }
    if (!m) throw new Error(`sounds: bad note "${tok}"`);
    let beats = 1;
    if (m[3]) beats = 0.5;
    if (m[4]) beats *= 1.5;
    const degree = Number(m[1]);
    let midi = null;
    if (degree !== 0) {
      midi = key + DEGREE[degree];
      for (const c of m[2]) midi += c === "'" ? 12 : -12;
    }
    notes.push({ midi, beats });
  }
  return notes;
}

// Renders one voice of a tune as a sequence of notes, each exactly its slot
// long so the voices stay sample-aligned. Identical notes are made once.
function renderVoice(dir, tag, voice, beatSamples) {
  const cache = new Map();
  const files = [];
  let total = 0;
  for (const note of parseTune(voice.notes, voice.key)) {
    const n = Math.round(note.beats * beatSamples);
    total += n;
    const id = `${note.midi}_${n}`;
    if (!cache.has(id)) {
      const file = path.join(dir, `${tag}_${cache.size}.wav`);
      if (note.midi === null) {
        layer(file, n, ['sine', '100'], ['vol', '0']);
      } else {
        const t = timbres[voice.timbre](midiHz(note.midi), n);
        layer(file, n, t.synth, t.effects);
      }
      cache.set(id, file);
    }
    files.push(cache.get(id));
  }
  return { files, total };
}

// A looping tune. The voices are rendered twice in a row and the reverb runs
// over both; the second pass is kept, so its start already carries the tail
// that the end leaves ringing, and the loop joins without a jump. Short
// faded edges bring both ends to silence, which also hides the encoder's
// padding at the loop point.
function buildTune(tune, dir, wavOut) {
  const beatSamples = 2 * Math.round((RATE * 60) / tune.bpm / 2);
  const mixArgs = [];
  let length = null;
  tune.voices.forEach((voice, i) => {
    const { files, total } = renderVoice(dir, `v${i}`, voice, beatSamples);
    if (length !== null && total !== length) {
      throw new Error(`sounds: voices of a tune differ in length (${total} vs ${length} samples)`);
    }
    length = total;
    const twice = path.join(dir, `voice${i}.wav`);
    sox([...files, ...files, ...OUT, twice]);
    mixArgs.push('-v', String(voice.level), twice);
  });
  const edge = samples(0.03);
  // Two calls: sox loses count of the length after its reverb and would warn
  // on the trim that follows it.
  const wet = path.join(dir, 'wet.wav');
  sox([...(mixArgs.length > 3 ? ['-m'] : []), ...mixArgs, ...OUT, wet, 'gain', '-6', 'reverb', '45', '50', '80', 'channels', '1']);
  sox([
    wet, ...OUT, wavOut,
    'trim', `${length}s`, `${length}s`,
    'fade', 'h', `${edge}s`, `${length}s`, `${edge}s`,
    'gain', '-n', String(tune.peakDb),
  ]);
}

// One event of an effect: a layer that starts `at` seconds into the effect.
function buildEffect(fx, dir, wavOut) {
  const parts = fx.layers.map((l, i) => {
    const file = path.join(dir, `layer${i}.wav`);
    const n = samples(l.dur);
    layer(file, n, l.synth, [...l.effects, 'pad', `${samples(l.at || 0)}s`]);
    return file;
  });
  const mixed = parts.length > 1 ? ['-m', ...parts] : parts;
  sox([...mixed, ...OUT, wavOut, ...(fx.post || []), 'gain', '-n', String(fx.peakDb)]);
}

// Decaying tone of one or more partials; `shape` of the fade-out.
function ping(at, dur, partials, { attack = 0.003, shape = 'l', effects = [] } = {}) {
  const synth = ['sine', hz(partials[0])];
  for (const f of partials.slice(1)) synth.push('sine', 'mix', hz(f));
  const n = samples(dur);
  return { at, dur, synth, effects: [...envelope(n, samples(attack), n - samples(attack), shape), ...effects] };
}

const EFFECTS = {
  // Soft wooden click: a short hollow knock with a breath of attack noise.
  ef_btn: {
    layers: [
      ping(0, 0.07, [820, 1640], { attack: 0.001, effects: ['lowpass', '2500'] }),
      { at: 0, dur: 0.012, synth: ['pinknoise'], effects: ['fade', 't', '0', '0.012', '0.011', 'lowpass', '3000', 'vol', '0.4'] },
    ],
    post: ['pad', '0', '0.02'],
    peakDb: -4,
  },
  // Low buzz that thuds out.
  ef_wrong: {
    layers: [
      { at: 0, dur: 0.24, synth: ['square', '92', 'sine', 'mix', '184'], effects: ['fade', 'h', '0.004', '0.24', '0.2', 'lowpass', '650'] },
    ],
    peakDb: -8,
  },
  // Bright rising chime: two bell-like notes, the second left ringing.
  game55_round_right: {
    layers: [
      ping(0, 0.3, [midiHz(84), midiHz(96)]),
      ping(0.14, 0.65, [midiHz(91), midiHz(103)]),
    ],
    post: ['pad', '0', '0.05', 'gain', '-6', 'reverb', '30', '50', '50', 'channels', '1'],
    peakDb: -3,
  },
  // Falling two-note: a soft triangle stepping down a minor third.
  game55_round_wrong: {
    layers: [
      { at: 0, dur: 0.22, synth: ['triangle', hz(midiHz(67))], effects: ['fade', 'h', '0.01', '0.22', '0.06', 'lowpass', '1500'] },
      { at: 0.2, dur: 0.42, synth: ['triangle', hz(midiHz(63))], effects: ['fade', 'h', '0.01', '0.42', '0.32', 'lowpass', '1200'] },
    ],
    peakDb: -6,
  },
  // Coins: a quick cascade of small metallic pings.
  game55_money: {
    layers: [
      [0.0, 2637], [0.06, 3136], [0.11, 2794], [0.17, 3520], [0.24, 3136],
    ].map(([at, f]) => ping(at, 0.16, [f, f * 2.71], { attack: 0.001, effects: ['highpass', '1200'] })),
    post: ['pad', '0', '0.05', 'gain', '-6', 'reverb', '20', '50', '40', 'channels', '1'],
    peakDb: -5,
  },
  // One clock tick: a dry click with a small wooden body.
  game55_ticking_clock: {
    layers: [
      { at: 0, dur: 0.015, synth: ['whitenoise'], effects: ['fade', 't', '0', '0.015', '0.014', 'highpass', '2500'] },
      ping(0, 0.06, [1900], { attack: 0.0005, effects: ['vol', '0.6'] }),
    ],
    post: ['pad', '0', '0.03'],
    peakDb: -4,
  },
  // Short fanfare: a rising arpeggio onto a held chord.
  game55_game_success: {
    layers: [
      ...[72, 76, 79].map((m, i) => brass(i * 0.13, 0.16, m)),
      brass(0.39, 0.9, 84),
      brass(0.39, 0.9, 79, 0.5),
      brass(0.39, 0.9, 76, 0.45),
    ],
    post: ['pad', '0', '0.2', 'gain', '-6', 'reverb', '35', '50', '60', 'channels', '1'],
    peakDb: -3,
  },
  // Short descending pentatonic phrase, slowing onto the low tonic.
  game55_game_fail: {
    layers: [
      [0, 0.24, 69], [0.24, 0.24, 67], [0.48, 0.28, 64], [0.76, 0.32, 62], [1.08, 0.7, 60],
    ].map(([at, dur, m]) => ({
      at, dur, synth: ['sine', hz(midiHz(m)), 'triangle', 'mix', hz(midiHz(m))],
      effects: ['fade', 'q', '0.03', String(dur), String(Math.min(dur * 0.6, 0.4)), 'lowpass', '1800'],
    })),
    post: ['pad', '0', '0.2', 'gain', '-6', 'reverb', '35', '50', '60', 'channels', '1'],
    peakDb: -5,
  },
};

function brass(at, dur, midi, level = 1) {
  const f = midiHz(midi);
  return {
    at, dur, synth: ['sawtooth', hz(f), 'sine', 'mix', hz(f)],
    effects: ['fade', 'h', '0.012', String(dur), String(Math.min(0.5, dur * 0.7)), 'lowpass', '2200', 'vol', String(level)],
  };
}

// Background tunes, all on the pentatonic degrees 1 2 3 5 6. The last beat
// of each is a rest, so the loop point falls in quiet.
const TUNES = {
  // Main menu: bright plucked melody over a slow bass, D gong mode.
  bgmusic_menu: {
    bpm: 88,
    peakDb: -6,
    voices: [
      {
        timbre: 'pluck', key: 62, level: 0.9,
        notes: `3 5 6 1' | 6 5 3 - | 2 3 5 6 | 3 2 1 - |
                3 5 6 1' | 2' 1' 6_ 5_ 6 | 5 3 3_ 2_ 3 | 2 - 3 5 |
                5 6 1' 2' | 3' 2' 1' 6 | 5 3 2 3 | 1 - - 0 |`,
      },
      {
        timbre: 'bass', key: 50, level: 0.6,
        notes: `1 - 5, - | 6, - 3 - | 2 - 5, - | 1 - 5, - |
                1 - 5, - | 6, - 3 - | 5, - 6, - | 5, - 2 - |
                1 - 3 - | 6, - 3 - | 5, - 5, - | 1 - - 0 |`,
      },
    ],
  },
  // Feature hub: calm flute over a rippling plucked accompaniment, G gong mode.
  bgmusic_gate: {
    bpm: 72,
    peakDb: -6,
    voices: [
      {
        timbre: 'flute', key: 67, level: 0.7,
        notes: `5 - 6 1' | 6 5 3 - | 2 3 5 3 | 2 - - - |
                3 5 6 5 | 3 2 1 6, | 1 2 3 2 | 1 - - 0 |`,
      },
      {
        timbre: 'pluck', key: 55, level: 0.55,
        notes: `1_ 5_ 1'_ 5_ 1_ 5_ 1'_ 5_ | 6,_ 3_ 6_ 3_ 6,_ 3_ 6_ 3_ |
                2_ 6_ 2'_ 6_ 2_ 6_ 2'_ 6_ | 5,_ 2_ 5_ 2_ 5,_ 2_ 5_ 2_ |
                1_ 5_ 1'_ 5_ 1_ 5_ 1'_ 5_ | 6,_ 3_ 6_ 3_ 6,_ 3_ 6_ 3_ |
                2_ 6_ 2'_ 6_ 5,_ 2_ 5_ 2_ | 1_ 5_ 1'_ 5_ 1 0 |`,
      },
    ],
  },
  // Level selection: light, skipping plucked tune, C gong mode.
  bgmusic_game55_gate: {
    bpm: 112,
    peakDb: -6,
    voices: [
      {
        timbre: 'pluck', key: 72, level: 0.85,
        notes: `1 2 3 5 | 6 5 3 5 | 6 1' 6 5 | 3 - 2 - |
                1 2 3 5 | 6 1' 2' 1' | 6 5 3 2 | 1 - - - |
                5 6 5 3 | 2 3 5 6 | 5 3 2 3 | 1 - - 0 |`,
      },
      {
        timbre: 'bass', key: 48, level: 0.55,
        notes: `1 5, 1 5, | 6, 3 6, 3 | 2 6, 2 5, | 1 5, 2 5, |
                1 5, 1 5, | 6, 3 2 3 | 6, 3 5, 2 | 1 5, 1 5, |
                1 5, 3 5, | 2 6, 6, 3 | 5, 2 5, 2 | 1 5, 1 0 |`,
      },
    ],
  },
  // Puzzle: a thoughtful, sparse plucked line in the la mode on A, with a
  // steady low pulse that does not distract.
  bgmusic_game55: {
    bpm: 80,
    peakDb: -7,
    voices: [
      {
        timbre: 'pluck', key: 60, level: 0.85,
        notes: `6, 1 2 3 | 2 1 6, - | 3 5 6 5 | 3 - 5 6 |
                2 3 5 3 | 2 1 6, 1 | 2 - 3 2 | 1 6, - 3 |
                6 5 3 5 | 6 - 1' 6 | 5 3 2 3 | 6, - - 0 |`,
      },
      {
        timbre: 'bass', key: 36, level: 0.6,
        notes: `6 - 3' - | 5 - 2' - | 1' - 5 - | 6 - 3' - |
                5 - 2' - | 6 - 3' - | 5 - 2' - | 6 - 3' - |
                6 - 3' - | 1' - 5 - | 5 - 2' - | 6 - - 0 |`,
      },
    ],
  },
};

const names = [...Object.keys(EFFECTS), ...Object.keys(TUNES)].sort().map((n) => `${n}.mp3`);

function encode(wav, outFile) {
  // Written beside the target and renamed, so a failed build never leaves a
  // half-written file under the final name.
  const part = `${outFile}.part`;
  const pcm = path.join(path.dirname(wav), 'file_rate.wav');
  sox([wav, '-r', String(FILE_RATE), pcm]);
  try {
    // The encoder's own header records its delay and padding, so decoders
    // that honour it start a click at once and join a loop without a gap;
    // sox's MP3 writer leaves that header out, so it is only the fallback.
    execFileSync('lame', ['--silent', '-m', 'm', '-b', String(KBPS), '--noreplaygain', pcm, part], {
      stdio: ['ignore', 'ignore', 'pipe'],
    });
  } catch (lameErr) {
    try {
      sox([pcm, '-C', String(KBPS), '-t', 'mp3', part]);
    } catch (soxErr) {
      fs.rmSync(part, { force: true });
      throw new Error(`sounds: cannot encode ${path.basename(outFile)}: lame: ${lameErr.message}; ${soxErr.message}`);
    }
  }
  fs.renameSync(part, outFile);
}

// Builds the sound `name` ("ef_btn.mp3" or "ef_btn") into outFile, using a
// private folder under tmpDir for intermediate files and removing it after.
function build(name, outFile, tmpDir) {
  const base = String(name).replace(/\.mp3$/, '');
  const fx = EFFECTS[base];
  const tune = TUNES[base];
  if (!fx && !tune) throw new Error(`sounds: no recipe for "${name}"`);
  const dir = path.join(tmpDir, `sound_${base}`);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  try {
    const wav = path.join(dir, 'out.wav');
    if (fx) buildEffect(fx, dir, wav);
    else buildTune(tune, dir, wav);
    fs.mkdirSync(path.dirname(path.resolve(outFile)), { recursive: true });
    encode(wav, outFile);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { names, build };
