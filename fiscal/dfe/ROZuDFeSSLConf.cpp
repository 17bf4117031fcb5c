#include "fiscal/dfe/ROZuDFeSSLConf.h"

#include "platform/certstore/ROZuSegredo.h"
#include "platform/rtl/Aleatorio.h"

namespace {

// Random key bytes, never zero: scrambling twice with it gives the text back.
std::string ChaveMemoria() {
    std::string chave(16, '\0');
    for (char& c : chave) c = static_cast<char>(1 + AleatorioAbaixoDe(255));
    return chave;
}

}  // namespace

std::string TDFeSSLConf::Senha() const { return Embaralhar(FSenha, FK); }

void TDFeSSLConf::SetSenha(const std::string& Valor) {
    if (Valor == Senha()) return;
    // A fresh key for each value, so the scrambled text in memory never shows the same bytes for two passwords.
    FK = ChaveMemoria();
    FSenha = Embaralhar(Valor, FK);
}
