#pragma once
// The fixed version tags that signed and hashed community texts carry. Client and site must share
// them, so they are chosen once and never changed; a new scheme gets new tags.

namespace qf::communityTags {

// Starts every signed note string (10 characters).
inline constexpr char signedStringTag[] = "QFNOTE/v1:";
// Prefix of the own-tag HMAC message (10 characters).
inline constexpr char ownTagPrefix[] = "QFOWNTAG1:";
// Prefix of the hashed message-box id (10 characters).
inline constexpr char messageBoxPrefix[] = "QFMSGBOX1:";
// Prefix of the hash behind a typed ID's check digits (12 characters).
inline constexpr char typedIdCheckTag[] = "QFTYPEDID/1:";

static_assert(sizeof(signedStringTag) == 11 && sizeof(ownTagPrefix) == 11 && sizeof(messageBoxPrefix) == 11);
static_assert(sizeof(typedIdCheckTag) == 13);

} // namespace qf::communityTags
