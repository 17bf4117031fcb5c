/*
 * Builds the correction letter event and the file names around it, without touching the window.
 * Numbers typed as text are handled in two ways: a bad letter counter raises an error, while a bad
 * item number falls back to 1.
 */
#include "app/cte/correcao/CartaCorrecao.h"

#include <filesystem>
#include <system_error>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

int SequenciaCarta(const std::string& OP2) {
    if (OP2.empty()) return 1;
    int32_t sequencia = 0;
    if (!TentarTextoParaInteiro(OP2, sequencia))
        throw EConvertError("N° da carta (OP2): '" + OP2 + "' não é um número inteiro válido");
    return sequencia;
}

int ItemCorrecao(const std::string& Item) {
    int32_t numero = 0;
    return TentarTextoParaInteiro(Item, numero) ? numero : 1;
}

void PrepararCarta(cte::TEventoCTe& Evento, const std::string& IdCTe, const std::string& ChaveRegistro, int Sequencia,
                   const TCorrecaoCarta& Correcao, TDateTime Agora) {
    // Cleared first, so that a letter left from an earlier attempt is not sent along.
    Evento.Evento.Clear();
    cte::TInfEvento& info = Evento.Evento.New().InfEvento;
    // Positions count from 1: starting at 4 skips the "CTe" prefix and takes the 44 digits of the
    // key.
    info.chCTe = Utf8Trecho(IdCTe, 4, 44);
    info.CNPJ = Utf8Trecho(ChaveRegistro, 7, 14);
    info.dhEvento = Agora;
    info.tpEvento = teCCe;
    info.nSeqEvento = Sequencia;
    info.detEvento.SetxCondUso("");
    info.detEvento.infCorrecao.Clear();
    cte::TInfCorrecaoCollectionItem& correcao = info.detEvento.infCorrecao.New();
    correcao.grupoAlterado = Correcao.Grupo;
    correcao.campoAlterado = Correcao.Campo;
    correcao.valorAlterado = Correcao.Valor;
    correcao.nroItemAlterado = ItemCorrecao(Correcao.Item);
}

std::string NomeCopiaCarta(const std::string& NotaFiscal) {
    return "CCE_CTE " + NomeArquivoSeguro(Trim(NotaFiscal)) + ".PDF";
}

std::string ArquivoCTeDaChave(const std::string& Pasta, const std::string& Chave) {
    const std::string procurado = LowerCase(Chave + "-cte.xml");
    std::error_code erro;
    // The error_code forms do not throw: a missing or unreadable folder ends the loop and gives an
    // empty result.
    for (std::filesystem::directory_iterator i(Pasta, erro), fim; !erro && i != fim; i.increment(erro)) {
        // A folder with the wanted name is passed over.
        if (!i->is_regular_file(erro)) continue;
        if (LowerCase(i->path().filename().string()) == procurado) return i->path().string();
    }
    return {};
}
