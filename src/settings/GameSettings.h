#pragma once

#include <QString>
#include <QStringList>

namespace tellaby {

class SettingsStore;

// The game's stored values, as plain data: the seven of the main window, then the method
// of the library or one's own traced last and the learning aids' (StoredSettings.h names
// their keys and says what each means).
struct GameSettings {
    int top = 0;
    int left = 0;
    int method = 0;
    int bell = 0;
    int show = 0;
    bool formula = false;
    bool soundOff = false;
    QString chosenMethod;
    int height = 0;
    bool workPanel = false;
    bool oneLead = false;
    int tenorHz = 0;     // 0: the default
    int pealMinutes = 0; // 0: the default
    int ringSize = 0;    // 0: the default, medium; 1 light, 2 heavy
    bool room = true;
    bool bandFollows = true;
    bool cover = true;
    int bandStriking = 0; // 0: the default, good; 1 perfect, 2 learners
    int roundsPulls = 0; // 0: the default, 2
    int ringingEnd = 0;  // 0: stand, the default; 1 stop at rounds
    int zoom = 100;
    bool handbells = false;
    QString handbellPair; // "3-4"; empty: 1-2
    QString strikeKeys;   // the left hand's key then the right's; empty: F and J
    bool handbellGap = false;
};

// What the store held at the start: the values read (a value that was missing or could not
// be read keeps its default), which of them were read, which held any text at all, and
// the message of a value that is not text, after which nothing more was read.
struct StoredGameSettings {
    GameSettings values;
    // Both Top and Left hold text: the window has been placed before.
    bool hasPosition = false;
    QStringList read;
    QStringList held;
    QString error;

    bool wasRead(const char* name) const { return read.contains(QLatin1String(name)); }
};

// The store of the game's values: <settings>/Quenfold Software/<application name>.
SettingsStore gameSettingsStore();

// Reads every value, in the keys' order. The seven and the chosen method stop at the
// first that is not text (error set): it and those after them keep their defaults. A
// learning aid's value that cannot be read keeps its default alone.
StoredGameSettings readGameSettings(const SettingsStore& store);

// Writes the values back in the same order: only those that were read, so that a value
// that could not be read, and those after it, keep what the store holds. The values
// beyond the seven are written once there is something to say: when they differ from
// their defaults, or the store already held them. Throws SettingsError when a write fails,
// and writes nothing after it.
void writeGameSettings(SettingsStore& store, const GameSettings& values,
                       const StoredGameSettings& stored);

} // namespace tellaby
