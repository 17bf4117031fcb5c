#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ini/IniFiles.h"

// Each key of the section holds its text, exactly ("<ausente>" stands for a missing key).
inline void ConferirChavesIni(const TMemIniFile& Ini, const std::string& Secao,
                              const std::vector<std::pair<const char*, std::string>>& Chaves) {
    for (const auto& [chave, esperado] : Chaves) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(Ini.ReadString(Secao, chave, "<ausente>"), esperado);
    }
}
