#pragma once

namespace hall {

struct FieldSpec {
    const char* label;
    const char* initial;
};

inline constexpr int kFieldCount = 15;

// The client's command-line fields in their order, with what the hall's window starts with.
// The account is also the player's name at the local table server, so it is short enough to
// show whole under the score sheet's and the history's avatars.
inline constexpr FieldSpec kFields[kFieldCount] = {
    {"Account", "lin"},
    {"Password", "secret"},
    {"Game server host", "127.0.0.1"},
    {"Game server port", "7788"},
    {"Location text", "北京"},
    {"Proxy kind (0 direct, 5 SOCKS5)", "0"},
    {"Proxy host", "127.0.0.1"},
    {"Proxy port", "1080"},
    {"Proxy user", ""},
    {"Proxy password", ""},
    {"Use captions below (1 = yes)", "1"},
    {"Hall caption", "Brenmoor山庄"},
    {"Table caption", "Korvash"},
    {"Props allowed (1 = yes)", "0"},
    {"Props number", "0"},
};

}  // namespace hall
