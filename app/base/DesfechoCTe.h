#pragma once

#include <string>

// What an answer of the authority about a CT-e's key records in its record, one rule for the answers of a send and of
// a query and for the processed files that carry one (their protCTe): an authorization (100, 150), a denial of the use
// (110, 301, 302), each only with its protocol; any other status, or none, records nothing.
enum class TDesfechoCTe { Nenhum, Autorizado, Denegado };

TDesfechoCTe DesfechoCTe(int cStat, const std::string& Protocolo);
