/*
 * Keeps a document's Id and its access key in agreement, both when the Id is set and when a
 * protocol is matched to it. A mismatch is reported as an alert and through the bool result.
 */
#include "fiscal/xml/IdDocumento.h"

#include <cstring>

namespace {

// "do CT-e", "da NF-e".
std::string DoDocumento(const TIdDocumento& Nomes) { return std::string(Nomes.Feminino ? "da " : "do ") + Nomes.Sigla; }

void AlertaId(TGerador& Gerador, const TIdDocumento& Nomes, const std::string& Texto) {
    Gerador.wAlerta(Nomes.Grupo.ID, "Id", "Chave de acesso", Texto);
}

}  // namespace

bool DefinirIdDocumento(TGerador& Gerador, const TIdDocumento& Nomes, std::string& Id, std::string& Chave,
                        bool Assinado, int64_t Codigo) {
    const std::string novo = Nomes.Prefixo + Chave;
    const size_t prefixo = std::strlen(Nomes.Prefixo);
    // An Id that is empty or no longer than the prefix counts as not set and is replaced without
    // an alert.
    if (Id.size() > prefixo && Id != novo) {
        const std::string documento = std::string(Nomes.Feminino ? "a " : "o ") + Nomes.Sigla;
        AlertaId(Gerador, Nomes,
                 "O Id " + Id + " não confere com os campos " + DoDocumento(Nomes) + " (chave " + Chave +
                     ", código numérico " + std::to_string(Codigo) + "); " +
                     (Assinado ? "o Id assinado foi mantido" : documento + " recebeu a nova chave"));
        // With the prefix "CTe", Id "CTe111" and key "222", a signed document keeps its Id and
        // Chave becomes "111"; an unsigned one gets "CTe222".
        if (Assinado) {
            Chave = Id.substr(prefixo);
            return false;
        }
    }
    Id = novo;
    return true;
}

bool ConferirChaveDoProtocolo(TGerador& Gerador, const TIdDocumento& Nomes, const std::string& Id,
                              const std::string& ChaveProtocolo) {
    // Without the emptiness test, an Id holding only the prefix would match a protocol that has no
    // key.
    if (Id == Nomes.Prefixo + ChaveProtocolo && !ChaveProtocolo.empty()) return true;
    AlertaId(Gerador, Nomes,
             "O Id " + Id + " " + DoDocumento(Nomes) + " não é a chave do protocolo de autorização (" + Nomes.TagChave +
                 " \"" + ChaveProtocolo + "\"): o protocolo é de outro documento");
    return false;
}
