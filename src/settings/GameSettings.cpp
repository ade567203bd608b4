/*
 * Reads and writes the game's stored values through a SettingsStore, recording which keys were
 * read and which held text so that the write touches only those. readGameSettings reads the seven
 * main-window values and the chosen method under one try block, stopping at the first
 * SettingsError, then reads each learning aid on its own. writeGameSettings goes through the keys
 * in the same order and skips any key not read. The StoredGameSettings returned by the read is
 * what the write must be given.
 */
#include "settings/GameSettings.h"

#include "settings/SettingsStore.h"
#include "settings/StoredSettings.h"

#include <QCoreApplication>

namespace tellaby {

namespace S = StoredSettings;

// The section is the application's name, so which file or key is used depends on the name
// QCoreApplication was given.
SettingsStore gameSettingsStore()
{
    return SettingsStore(QString::fromLatin1(S::Path), QCoreApplication::applicationName(),
                         S::RegistryKey);
}

StoredGameSettings readGameSettings(const SettingsStore& store)
{
    StoredGameSettings stored;
    GameSettings& v = stored.values;
    // Runs only after a read has not thrown, so read lists every such key, present or missing;
    // held is decided by reading the key's text again.
    auto note = [&stored, &store](const char* name) {
        const QString key = QString::fromLatin1(name);
        stored.read << key;
        if (!store.stringValue(key).isEmpty())
            stored.held << key;
    };
    // A missing or unparsable number gives DefaultInteger; a value that is not text throws before
    // note runs, leaving its key out of read.
    auto integer = [&](const char* name) {
        const int value = store.integerValue(QString::fromLatin1(name), S::DefaultInteger);
        note(name);
        return value;
    };
    auto boolean = [&](const char* name) {
        const bool value = store.boolValue(QString::fromLatin1(name), S::DefaultBool);
        note(name);
        return value;
    };
    try {
        // Order matters: a throw at Top leaves it and every later key out of read, so the write
        // leaves them as the store holds them.
        v.top = integer(S::Top);
        v.left = integer(S::Left);
        // A position is used only once one has been stored: the first run opens centred.
        stored.hasPosition = stored.held.contains(QLatin1String(S::Top)) &&
                             stored.held.contains(QLatin1String(S::Left));
        v.method = integer(S::Method);
        v.bell = integer(S::Bell);
        v.show = integer(S::Show);
        v.formula = boolean(S::Formula);
        v.soundOff = boolean(S::Sound);
        // Inside the try, so a chosen method that is not text also ends the read and sets error.
        v.chosenMethod = store.stringValue(QString::fromLatin1(S::ChosenMethod));
        note(S::ChosenMethod);
    } catch (const SettingsError& e) {
        // Returning here skips the learning aids too: none of them is in read, so the write skips
        // them all.
        stored.error = QString::fromUtf8(e.what());
        return stored;
    }
    // Values of their own beside the seven: one that cannot be read keeps its default.
    auto aid = [&](const char* name, auto read) {
        try {
            const auto value = read();
            note(name);
            return value;
        } catch (const SettingsError&) {
            return decltype(read())();
        }
    };
    v.height = aid(S::Height, [&] { return store.integerValue(QString::fromLatin1(S::Height)); });
    v.workPanel =
        aid(S::WorkPanel, [&] { return store.boolValue(QString::fromLatin1(S::WorkPanel)); });
    v.oneLead = aid(S::OneLead, [&] { return store.boolValue(QString::fromLatin1(S::OneLead)); });
    v.tenorHz =
        aid(S::TenorHz, [&] { return store.integerValue(QString::fromLatin1(S::TenorHz)); });
    v.pealMinutes =
        aid(S::PealSpeed, [&] { return store.integerValue(QString::fromLatin1(S::PealSpeed)); });
    v.ringSize =
        aid(S::RingSize, [&] { return store.integerValue(QString::fromLatin1(S::RingSize)); });
    // Room, BandFollows and Cover fall back to true when missing, as GameSettings starts them.
    v.room = aid(S::Room, [&] { return store.boolValue(QString::fromLatin1(S::Room), true); });
    v.bandFollows = aid(S::BandFollows,
                        [&] { return store.boolValue(QString::fromLatin1(S::BandFollows), true); });
    v.cover = aid(S::Cover, [&] { return store.boolValue(QString::fromLatin1(S::Cover), true); });
    v.bandStriking = aid(S::BandStriking,
                         [&] { return store.integerValue(QString::fromLatin1(S::BandStriking)); });
    v.roundsPulls = aid(S::RoundsPulls,
                        [&] { return store.integerValue(QString::fromLatin1(S::RoundsPulls)); });
    v.ringingEnd =
        aid(S::RingingEnd, [&] { return store.integerValue(QString::fromLatin1(S::RingingEnd)); });
    // Zoom falls back to DefaultZoom, the same constant the write compares against.
    v.zoom = aid(S::Zoom,
                 [&] { return store.integerValue(QString::fromLatin1(S::Zoom), S::DefaultZoom); });
    v.handbells =
        aid(S::Handbells, [&] { return store.boolValue(QString::fromLatin1(S::Handbells)); });
    v.handbellPair = aid(S::HandbellPair,
                         [&] { return store.stringValue(QString::fromLatin1(S::HandbellPair)); });
    v.strikeKeys =
        aid(S::StrikeKeys, [&] { return store.stringValue(QString::fromLatin1(S::StrikeKeys)); });
    v.handbellGap =
        aid(S::HandbellGap, [&] { return store.boolValue(QString::fromLatin1(S::HandbellGap)); });
    // Reaching here, error is still empty.
    return stored;
}

void writeGameSettings(SettingsStore& store, const GameSettings& values,
                       const StoredGameSettings& stored)
{
    // Each of the seven that was read is written back, even when unchanged or at its default.
    auto integer = [&](const char* name, int value) {
        if (stored.wasRead(name))
            store.setIntegerValue(QString::fromLatin1(name), value);
    };
    auto boolean = [&](const char* name, bool value) {
        if (stored.wasRead(name))
            store.setBoolValue(QString::fromLatin1(name), value);
    };
    // Beyond the seven: a ringer who never used them finds no new keys.
    auto worthWriting = [&](const char* name, bool notDefault) {
        // Example: Zoom read and still at DefaultZoom with no text held gives false, so no key is
        // created; had the store held text for it, it is written again.
        return stored.wasRead(name) && (notDefault || stored.held.contains(QLatin1String(name)));
    };
    // A throwing setter ends the write here, so every key after it keeps the store's text.
    integer(S::Top, values.top);
    integer(S::Left, values.left);
    integer(S::Method, values.method);
    integer(S::Bell, values.bell);
    integer(S::Show, values.show);
    boolean(S::Formula, values.formula);
    boolean(S::Sound, values.soundOff);
    if (worthWriting(S::ChosenMethod, !values.chosenMethod.isEmpty()))
        store.setStringValue(QString::fromLatin1(S::ChosenMethod), values.chosenMethod);
    if (worthWriting(S::Height, values.height != 0))
        store.setIntegerValue(QString::fromLatin1(S::Height), values.height);
    if (worthWriting(S::WorkPanel, values.workPanel))
        store.setBoolValue(QString::fromLatin1(S::WorkPanel), values.workPanel);
    if (worthWriting(S::OneLead, values.oneLead))
        store.setBoolValue(QString::fromLatin1(S::OneLead), values.oneLead);
    if (worthWriting(S::TenorHz, values.tenorHz != 0))
        store.setIntegerValue(QString::fromLatin1(S::TenorHz), values.tenorHz);
    if (worthWriting(S::PealSpeed, values.pealMinutes != 0))
        store.setIntegerValue(QString::fromLatin1(S::PealSpeed), values.pealMinutes);
    if (worthWriting(S::RingSize, values.ringSize != 0))
        store.setIntegerValue(QString::fromLatin1(S::RingSize), values.ringSize);
    // For these three the default is true, so only false is worth writing when the store held no
    // text for them.
    if (worthWriting(S::Room, !values.room))
        store.setBoolValue(QString::fromLatin1(S::Room), values.room);
    if (worthWriting(S::BandFollows, !values.bandFollows))
        store.setBoolValue(QString::fromLatin1(S::BandFollows), values.bandFollows);
    if (worthWriting(S::Cover, !values.cover))
        store.setBoolValue(QString::fromLatin1(S::Cover), values.cover);
    if (worthWriting(S::BandStriking, values.bandStriking != 0))
        store.setIntegerValue(QString::fromLatin1(S::BandStriking), values.bandStriking);
    if (worthWriting(S::RoundsPulls, values.roundsPulls != 0))
        store.setIntegerValue(QString::fromLatin1(S::RoundsPulls), values.roundsPulls);
    if (worthWriting(S::RingingEnd, values.ringingEnd != 0))
        store.setIntegerValue(QString::fromLatin1(S::RingingEnd), values.ringingEnd);
    // Zoom's default is DefaultZoom rather than 0, matching its read fallback.
    if (worthWriting(S::Zoom, values.zoom != S::DefaultZoom))
        store.setIntegerValue(QString::fromLatin1(S::Zoom), values.zoom);
    if (worthWriting(S::Handbells, values.handbells))
        store.setBoolValue(QString::fromLatin1(S::Handbells), values.handbells);
    // Empty texts stand for the defaults GameSettings names, so only a non-empty pair or keys is
    // new.
    if (worthWriting(S::HandbellPair, !values.handbellPair.isEmpty()))
        store.setStringValue(QString::fromLatin1(S::HandbellPair), values.handbellPair);
    if (worthWriting(S::StrikeKeys, !values.strikeKeys.isEmpty()))
        store.setStringValue(QString::fromLatin1(S::StrikeKeys), values.strikeKeys);
    // The gap is new only once it is switched on.
    if (worthWriting(S::HandbellGap, values.handbellGap))
        store.setBoolValue(QString::fromLatin1(S::HandbellGap), values.handbellGap);
}

} // namespace tellaby
