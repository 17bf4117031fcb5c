#pragma once

#include <string>

struct TInutilizacaoCTe;

// A voiding the program recorded (InutilizacoesCTe.h), for the sentences about its numbers: "inutilizado na SEFAZ, em
// homologação (números 1 a 3 da série 1, protocolo 135300000000099)".
std::string TextoInutilizacaoRegistrada(const TInutilizacaoCTe& Inutilizacao);
