/*
 * Finds the kept registration of a manifest's closing or cancellation, words it for the clerk and
 * records it in the database. One small table per event type supplies the column, the CT-e mark
 * and the wording, so the record and its message follow the same choice. Recording sets the
 * manifest's row and then marks the CT-e of its document lines, both in the transaction the caller
 * opened. The open manifests are those that such a record has not yet reached.
 */
#include "app/mdfe/EventoRegistradoMdfe.h"

#include <algorithm>

#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/TextoQt.h"
#include "app/mdfe/ManifestoNoServidor.h"
#include "app/mdfe/MarcasCte.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/EventoLayout.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Arquivos.h"

namespace {

// The column of the row that tells the event recorded, and the marks of its CT-e.
struct TRegistroDoEvento {
    // Joined into the SQL text, since a column name cannot be bound to a "?"; it must stay one of
    // the fixed names given below.
    const char* Coluna;
    TAcaoMarca Marca;
    const char* Nome;
};

TRegistroDoEvento RegistroDoEvento(TpcnTpEvento Tipo) {
    if (Tipo == teEncerramento) return {"encerrado", TAcaoMarca::Encerramento, "O encerramento do MDF-e "};
    return {"cancelado", TAcaoMarca::Cancelamento, "O cancelamento do MDF-e "};
}

}  // namespace

std::optional<TRespostaGuardada> EventoMdfeGuardado(mdfe::TROZuMDFe& Componente, TpcnTpEvento Tipo,
                                                    const std::string& Chave, const std::string& Cnpj) {
    // What the kept reply must answer to: key, environment, event type and sequence 1. The file
    // name below is built from the same key, type and sequence, so the two must change together.
    const TRespostaEsperada esperada{Chave, Componente.Configuracoes().WebServices().Ambiente, TpEventoToStr(Tipo), 1};
    return RespostaGuardadaSobONome(CaminhoComBarra(Componente.Configuracoes().Arquivos().GetPathEvento(Tipo, Cnpj)) +
                                        CaracteresDaChave(IdDoEvento(esperada.TipoEvento, Chave, 1)) +
                                        "-procEventoMDFe.xml",
                                    esperada);
}

std::string NumeroMdfe(const std::string& Numero) {
    // "005" gives "5". For "000" or an empty text the search returns npos, which min turns into
    // the size, so the result is empty instead of substr throwing out_of_range.
    return Numero.substr(std::min(Numero.find_first_not_of('0'), Numero.size()));
}

std::string EventoMdfeRegistrado(TpcnTpEvento Tipo, const std::string& Numero) {
    return RegistroDoEvento(Tipo).Nome + NumeroMdfe(Numero) + " foi registrado na SEFAZ";
}

std::string TextoEventoMdfeGravado(TpcnTpEvento Tipo, const std::string& Numero, const std::string& Protocolo) {
    return EventoMdfeRegistrado(Tipo, Numero) + TextoProtocolo(Protocolo) + " e agora foi gravado no banco de dados";
}

bool GravarEventoMdfe(TConexaoBanco& Conexao, TpcnTpEvento Tipo, const QVariant& Id, const std::string& Numero) {
    // The lock comes before the read below, so two recordings of the same manifest cannot both
    // find the column unset. It also raises when the row is gone, which lets linha[0] be read
    // without a test.
    TravarManifesto(Conexao, Id, Numero);
    const TRegistroDoEvento registro = RegistroDoEvento(Tipo);
    const std::string coluna = std::string("`") + registro.Coluna + "`";
    const auto linha = Conexao.Consultar("SELECT COALESCE(" + coluna + ", 0) FROM `mdfe` WHERE `id` = ?", {Id});
    // An event already recorded leaves the row and the CT-e marks untouched, so repeating the call
    // is harmless.
    if (linha[0][0].toInt() == 1) return false;
    // Sets enviado too, so a row whose authorization was never recorded ends up as sent along with
    // its event.
    Conexao.Executar("UPDATE `mdfe` SET `enviado` = 1, " + coluna + " = 1 WHERE `id` = ?", {Id});
    // Document lines are tied to the manifest by its number, not its id, and Numero goes as
    // received, leading zeros included.
    for (const auto& l :
         Conexao.Consultar("SELECT `chave` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`", {Q(Numero)}))
        MarcarCte(Conexao, l[0].toString().toStdString(), Numero, registro.Marca);
    return true;
}

// COALESCE makes a NULL flag count as not closed or not cancelled, and a NULL key count as empty,
// which leaves the row out.
std::vector<TManifestoAberto> ManifestosAbertos(TConexaoBanco& Conexao) {
    std::vector<TManifestoAberto> abertos;
    for (const auto& l : Conexao.Consultar(
             "SELECT `id`, `nummdfe`, `chave_acesso` FROM `mdfe` WHERE `enviado` = 1 AND COALESCE(`encerrado`, 0) = 0 "
             "AND COALESCE(`cancelado`, 0) = 0 AND COALESCE(`chave_acesso`, '') <> '' ORDER BY `id`"))
        abertos.push_back({l[0], l[1].toString().toStdString(), l[2].toString().toStdString()});
    return abertos;
}
