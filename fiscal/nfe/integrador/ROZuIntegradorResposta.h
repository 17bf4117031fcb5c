#pragma once

#include <string>

namespace nfe {

// The head of an integrator reply: the session number it answers and the integrator's own code and value.
class TIntegradorResposta {
public:
    int Identificador = 0;
    std::string Codigo;
    std::string Valor;

    void Clear();
    // From the first Integrador group of Texto: the integer of Valor inside Identificador, and Codigo and Valor
    // inside IntegradorResposta. Missing groups leave the values cleared; never fails.
    void LerResposta(const std::string& Texto);
};

// The readers of the integrator's reply files, which come from outside; none of them fails on any text.

// The file's bytes as text: UTF-8 when they are valid UTF-8, else read as Windows-1252.
std::string TextoRespostaIntegrador(const std::string& Bytes);
// The session number a reply answers (Valor inside Identificador); -1 when it has none.
int SessaoRespostaIntegrador(const std::string& Texto);
// The content of a reply: the text of its retorno, else of its Resposta, else empty; Erro := its Erro group (empty
// when none). A reply with neither content nor Erro is its own content.
std::string ConteudoRespostaIntegrador(const std::string& Texto, std::string& Erro);

}  // namespace nfe
