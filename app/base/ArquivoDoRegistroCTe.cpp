/*
 * Checks whether the SEFAZ answer of a chosen CT-e file belongs to the record in the window, and
 * stores it there if so. The answer is taken from the file's protocol, the record is read under
 * lock, and the two are compared; a mismatch comes back as a sentence for the user and nothing is
 * written. The lock and the write go through the note's own connection, and the code here opens no
 * transaction itself. Once stored, the columns can be brought into the window without disturbing
 * an edit in progress.
 */
#include "app/base/ArquivoDoRegistroCTe.h"

#include <utility>

#include <QVariant>

#include "app/base/DesfechoCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/SerieDocumento.h"
#include "app/dados/module.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* ModeloDoCTe = "57";

std::string TextoAparado(const QVariant& Valor) { return Trim(Valor.toString().toStdString()); }

// The key the record is known by: the one it holds, else the one its standing send went with; empty for none.
std::string ChaveConhecida(const TRegistroDoArquivo& R) {
    // An empty Chave is treated as no key, which is when the key of the pending send is used.
    return !R.Chave.empty() ? R.Chave : R.ChaveEnvio.value_or("");
}

// "A SEFAZ de homologação respondeu pelo CT-e 1 do arquivo escolhido" and the like: the file's side of a refusal by
// environment or protocol.
std::string LadoDoArquivo(const TAutorizacaoDoArquivo& A, const std::string& Numero) {
    if (A.Consultada)
        return "A SEFAZ de " + std::string(NomeAmbiente(A.Ambiente)) + " respondeu pelo CT-e " + Numero +
               " do arquivo escolhido";
    return "O arquivo escolhido traz a autorização de " + std::string(NomeAmbiente(A.Ambiente)) + " do CT-e " + Numero +
           " de chave " + A.Chave;
}

}  // namespace

// Both authorization and denial count as an answer, told apart by Denegada. Other outcomes give
// nullopt, and TextoSemResposta can then say why. Consultada is false because this answer comes
// from the file itself.
std::optional<TAutorizacaoDoArquivo> RespostaDoArquivo(const cte::TCTe& CTe) {
    const cte::TProcCTe& protocolo = CTe.procCTe;
    const TDesfechoCTe desfecho = DesfechoCTe(protocolo.cStat, protocolo.nProt);
    if (desfecho == TDesfechoCTe::Nenhum) return std::nullopt;
    return TAutorizacaoDoArquivo{SomenteDigitos(protocolo.chCTe), protocolo.tpAmb, ChaveLida(protocolo.nProt), false,
                                 desfecho == TDesfechoCTe::Denegado};
}

// Returns a predicate without its subject, to be placed after words that name the file.
std::string TextoSemResposta(const cte::TCTe& CTe) {
    const cte::TProcCTe& protocolo = CTe.procCTe;
    // Status 0 means the file brought no protocol status, so there is no code or reason to quote.
    if (protocolo.cStat == 0) return "não tem o protocolo de autorização do CT-e";
    return "traz a resposta " + std::to_string(protocolo.cStat) + " - " + protocolo.xMotivo +
           " da SEFAZ, que não autoriza nem denega o uso do CT-e " + std::to_string(CTe.ide.nCT);
}

TRegistroDoArquivo TravarRegistroDoArquivo(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente AmbienteAba,
                                           const std::string& Efeito) {
    // A null INDEX means the record was never stored, so there is no row to lock.
    const QVariant indice = Nota.FieldByName("INDEX").Value();
    if (indice.isNull())
        throw EROZuException("O CT-e " + Nota.FieldByName("NotaFiscal").AsString() +
                             " desta janela ainda não foi gravado: clique em Gravar e depois de novo neste botão. " +
                             Efeito);
    TRegistroDoArquivo registro;
    registro.CNPJ = CNPJCPFLimpo(LerEmpresaConectada(Modulo).FieldByName("CNPJ").AsString());
    // The values come back in the order of the names listed, and the indexes 0 to 3 below depend
    // on it.
    const std::vector<QVariant> linha =
        TravarNota(Nota, std::vector<std::string>{"NotaFiscal", "Serie", "Chave_acesso", "Protocolo"}, Efeito);
    registro.Numero = TextoAparado(linha[0]);
    registro.Serie = TextoAparado(linha[1]);
    registro.Chave = ChaveLida(linha[2]);
    registro.Protocolo = ChaveLida(linha[3]);
    // The tab's environment is only the default; a pending send replaces it with the one it was
    // sent to.
    registro.Ambiente = AmbienteAba;
    if (const std::optional<TEnvioCTe> envio = TravarEnvioCTe(Nota.Conexao(), indice)) {
        registro.ChaveEnvio = ChaveLida(envio->Chave);
        // A mark written before it kept its environment counts in the tab's.
        registro.Ambiente = envio->Ambiente.value_or(AmbienteAba);
    }
    return registro;
}

// Returns an empty string when the file fits the record, otherwise the sentence for the first
// mismatch. The order goes from the document's identity to its key, the pending send, the
// environment and the protocol, so the later messages can take for granted that number, series and
// issuer agree.
std::string RecusaDoArquivo(const TRegistroDoArquivo& R, const TAutorizacaoDoArquivo& A) {
    // In a 44-character key the number takes nine positions after state (2), year and month (4),
    // issuer (14), model (2) and series (3), hence offset 25. A key of another length gives an
    // empty text instead of an exception from substr.
    const std::string numero = ValorNumero(A.Chave.size() == 44 ? A.Chave.substr(25, 9) : "");
    const std::string serie = std::to_string(SerieDaChave(A.Chave));
    const std::string emitente = DocumentoEmitenteDaChave(A.Chave);
    const std::string modelo = ModeloDaChave(A.Chave);
    const std::string registro = "o CT-e " + R.Numero + " desta janela";
    const std::string chave = ChaveConhecida(R);
    // Issuer, model, series and number must all agree. Number and series are compared by value,
    // since the key pads them with zeros and the record may not.
    if (emitente != R.CNPJ || modelo != ModeloDoCTe || !MesmaSerie(serie, R.Serie) || numero != ValorNumero(R.Numero))
        return "O arquivo escolhido é o " +
               std::string(modelo == ModeloDoCTe ? "CT-e" : "documento de modelo " + modelo) + " " + numero +
               " (série " + serie + ", chave " + A.Chave + ")" +
               (emitente != R.CNPJ ? " do emitente de CNPJ " + emitente : "") + ", não " + registro + " (série " +
               std::to_string(NumeroSerie(R.Serie)) + (chave.empty() ? "" : ", chave " + chave) + ")";
    // A record without a key passes this test; the file may be what supplies it.
    if (!R.Chave.empty() && R.Chave != A.Chave)
        return "O arquivo escolhido é o CT-e " + numero + " de chave " + A.Chave + ", e " + registro +
               " guarda a chave " + R.Chave;
    // Tested apart from the stored key, because a record can hold a key and also have a send
    // awaiting its answer.
    if (R.ChaveEnvio && *R.ChaveEnvio != A.Chave)
        return "O arquivo escolhido é o CT-e " + numero + " de chave " + A.Chave + ", e " + registro +
               " está sendo enviado à SEFAZ com a chave " + *R.ChaveEnvio +
               ", sobre a qual ela ainda não respondeu: o arquivo não é o documento desse envio";
    // R.Ambiente is the send's environment if there is one, else the tab's, and the sentence names
    // its source accordingly.
    if (A.Ambiente != R.Ambiente)
        return LadoDoArquivo(A, numero) + ", e " +
               (R.ChaveEnvio ? registro + " foi enviado à SEFAZ de " + NomeAmbiente(R.Ambiente)
                             : std::string("esta janela emite em ") + NomeAmbiente(R.Ambiente)) +
               ": o arquivo não é o documento do CT-e " + R.Numero + " desta janela";
    // A protocol on a record with no key is none the program recorded (AutorizacaoRegistrada): the file goes over it.
    if (!A.Protocolo.empty() && !R.Chave.empty() && !R.Protocolo.empty() && A.Protocolo != R.Protocolo)
        return (A.Consultada ? "A SEFAZ autorizou o CT-e " + numero + " do arquivo escolhido com o protocolo "
                             : "O arquivo escolhido traz o protocolo ") +
               A.Protocolo + ", e " + registro + " guarda o protocolo " + R.Protocolo +
               ": o arquivo não é o documento dele";
    // The empty text is the acceptance that GravarAutorizacaoDoArquivo tests for.
    return "";
}

TRespostaGravada GravarAutorizacaoDoArquivo(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente AmbienteAba,
                                            const TAutorizacaoDoArquivo& Arquivo, const std::string& Efeito) {
    // The record is read again under lock just before the write, so the comparison uses the stored
    // row and not what the window shows.
    const TRegistroDoArquivo registro = TravarRegistroDoArquivo(Modulo, Nota, AmbienteAba, Efeito);
    // A mismatch is returned as a result, not thrown, and leaves before the write.
    if (std::string recusa = RecusaDoArquivo(registro, Arquivo); !recusa.empty())
        return {TRespostaGravada::TDesfecho::Recusada, false, std::move(recusa)};
    // The number comes from the record; key, protocol, denial and environment come from the file.
    const TRespostaCTe resposta{.Numero = registro.Numero,
                                .Chave = Arquivo.Chave,
                                .Protocolo = Arquivo.Protocolo,
                                .Denegada = Arquivo.Denegada,
                                .Ambiente = Arquivo.Ambiente};
    return GravarRespostaCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), resposta);
}

// Only the display is at stake here, so a failure is swallowed and the window keeps what it
// showed.
void MostrarColunasGravadas(TDataSet& Nota, const std::vector<std::string>& Colunas) {
    try {
        // Without an edit in progress the whole row can be reread. During one, only the named
        // columns are fetched, so that what the user typed in the others is kept.
        if (!Nota.Editando()) return Nota.Refresh();
        std::string lista;
        // Builds the quoted list, such as "`Chave_acesso`, `Protocolo`". A placeholder cannot
        // stand for a column, so the names enter the SQL as they are and must be plain column
        // names.
        for (const std::string& c : Colunas) lista += (lista.empty() ? "`" : ", `") + c + "`";
        const auto linhas = Nota.Conexao().Consultar("SELECT " + lista + " FROM `notassai` WHERE `INDEX` = ?",
                                                     {Nota.FieldByName("INDEX").Value()});
        // The row no longer exists, so there is nothing to bring in.
        if (linhas.empty()) return;
        std::vector<std::pair<std::string, QVariant>> gravadas;
        // The query returns the columns in the order of Colunas, so the same index pairs each name
        // with its value.
        for (size_t i = 0; i < Colunas.size(); ++i) gravadas.emplace_back(Colunas[i], linhas[0][i]);
        Nota.TomarGravados({Nota.FieldByName("INDEX").Value()}, gravadas);
    } catch (const std::exception&) {
    }
}
