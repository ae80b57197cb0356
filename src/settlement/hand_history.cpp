/*
 * Keeps each settled hand's score board in the history file and puts it back on request.
 * SaveHandRecord gathers the four seat heads, the fore colours of the first four lists and the
 * items of all eight score lists into a HandRecord for that hand's section; LoadHandRecord reads
 * the section and refills the board's captions, avatars, lists and colours. Both point the
 * client's shared g_oIniFile at the history file before use, because that object may be aimed at
 * another file. Avatars go through a temporary picture file that is deleted after loading.
 */
#include "settlement/hand_history.h"

#include "client/client.h"
#include "connection/resource_pictures.h"
#include "platform/files/file_system.h"
#include "platform/forms/picture.h"
#include "platform/runtime/conversions.h"
#include "settlement/hand_record.h"
#include "settlement/score_window.h"

namespace settlement {

namespace {

QString HistoryFile(client::Client& c) {
    // The history file sits directly in the program folder.
    return c.App_Path() + QStringLiteral("\\info.brm");
}

// Makes a list hold exactly these lines: blank lines appended or lines removed at the end, then
// every line set.
void FillList(forms::ListBox& list, const QStringList& lines) {
    while (list.listCount() < lines.size()) list.addItem(QStringLiteral(" "));
    while (list.listCount() > lines.size()) list.removeItem(list.listCount() - 1);
    for (int k = 0; k < lines.size(); ++k) list.setList(k, lines[k]);
}

}  // namespace

void ShowAvatar(client::Client& c, const QString& indexText, forms::Image& target,
                AvatarFile name) {
    // Text that is not a known avatar index leaves the picture untouched.
    const auto index = AvatarIndex(indexText);
    if (!index) return;
    // The resource number is stored in the shared state before the path is built, and both path
    // forms are built from it.
    c.s.g_nResId = platform::textToInteger(c.ids.g_aIdAvatar[std::size_t(*index)]);
    const QString path = name == AvatarFile::Temporary
                             ? connection::TempPicturePath(c, c.s.g_nResId)
                             : connection::TempPictureFile(
                                   c, QString::number(c.s.g_nResId) + QStringLiteral(".GIF"));
    // When the picture cannot be written there is no file, and nothing is loaded or deleted.
    const auto file = connection::WriteResourcePicture(c, path);
    if (!file) return;
    target.setPicture(forms::loadPicture(*file));
    // The temporary file is deleted only after the picture has been loaded from it.
    connection::DeleteTempPicture(*file);
}

void SaveHandRecord(client::Client& c, std::int16_t hand) {
    // The shared ini object must name the history file before the write, or the record lands in
    // whatever file it last named.
    c.g_oIniFile.setINIFileName(HistoryFile(c));
    auto& board = *c.Score;
    HandRecord record;
    for (std::size_t i = 0; i < 4; ++i) {
        record.names[i] = c.s.g_aScoreHeads[i].nickname;
        record.picIndex[i] = c.s.g_aScoreHeads[i].avatarIndex;
        // Colours come only from the first four lists, one per seat; all eight lists' items are
        // saved below.
        record.colours[i] = board.State[int(i)].foreColor();
    }
    for (std::size_t j = 0; j < 8; ++j) record.columns[j] = board.State[int(j)].items();
    WriteHandRecord(c.g_oIniFile, hand, record);
}

void LoadHandRecord(client::Client& c, std::int16_t hand) {
    // Hand 0 returns before the ini object is even redirected.
    if (hand == 0) return;
    c.g_oIniFile.setINIFileName(HistoryFile(c));
    const LoadedHandRecord loaded = ReadHandRecord(c.g_oIniFile, hand);
    auto& board = *c.Score;
    for (int i = 0; i < 4; ++i) {
        board.ID[i].setCaption(loaded.names[std::size_t(i)]);
        ShowAvatar(c, loaded.picIndex[std::size_t(i)], board.Tou[i], AvatarFile::History);
    }
    // Only as many lists are refilled as the record holds; the others keep their lines.
    for (std::size_t j = 0; j < loaded.columns.size(); ++j) {
        FillList(board.State[int(j)], loaded.columns[j]);
    }
    // A record with fewer than eight columns leaves the list colours unchanged.
    if (loaded.columns.size() < 8) return;
    for (std::size_t i = 0; i < 4; ++i) {
        if (loaded.colours[i]) board.State[int(i)].setForeColor(*loaded.colours[i]);
    }
}

void OpenHandInScoreBoard(client::Client& c, int hand) {
    LoadHandRecord(c, platform::checkedInteger(hand));
    c.Score->show();
    // zOrder(0) brings the board in front of the other windows.
    c.Score->zOrder(0);
}

}  // namespace settlement
