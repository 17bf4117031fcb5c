/*
 * Changes a stored CT-e's number together with the lines and the finance tied to it, in two
 * stages. Before the transaction, RenumeracaoDigitada detects the change and
 * PerguntarRenumeracaoCTe gathers the clerk's answers, which a TRenumeracaoConfirmada then shows
 * to this thread through confirmado. Inside the transaction, RenumerarCTe reads the record and its
 * finance again under locks, refuses when the finance is not what was confirmed, and only then
 * writes. AvisoNumeroLiberadoCTe words the outcome after the commit.
 */
#include "app/base/RenumeracaoCTe.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include <QVariant>

#include "app/base/FinanceiroCTe.h"
#include "app/base/InutilizacaoRegistradaCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/InutilizacoesCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/NumeroDocumento.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The answers of the innermost live TRenumeracaoConfirmada, null when there is none. Being
// thread_local, answers given on one thread do not count for a write made on another.
thread_local const TRespostasRenumeracaoCTe* confirmado = nullptr;

std::string Texto(const QVariant& V) { return V.toString().toStdString(); }

// A CT-e's number as the authority takes it: 1 to 9 digits, not all zeros.
bool NumeroValido(const std::string& Numero) {
    return !Numero.empty() && Numero.size() <= 9 &&
           std::ranges::all_of(Numero, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
           Numero.find_first_not_of('0') != std::string::npos;
}

// Ends without a full stop because the callers go on with the reason, after a colon or a new
// sentence.
std::string NaoMudou(const std::string& Antigo) {
    return "O CT-e " + Antigo + " não mudou de número, e nada foi gravado";
}

// The desk's part of the record Registro's finance a change of its number reaches: its movement when the desk took
// its instalments over, and the instalments settled at the desk (not the cash instalment an "A VISTA" save wrote),
// named; empty when neither. Numero: the record's number as the clerk knows it. Travar: read under the locks of every
// writer of the record's finance (TravasFinanceiro.h), inside the caller's transaction. Raises EBancoDados.
std::string FinanceiroDaRenumeracaoCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Numero,
                                       bool Travar) {
    // The same function serves the question and the write, with and without locks, because
    // RenumerarCTe compares the two texts. Wording that depended on Travar would make every
    // confirmed change look different and be refused.
    const std::string trava = Travar ? " FOR UPDATE" : "";
    const auto nota = Conexao.Consultar("SELECT movimento FROM notassai WHERE `INDEX` = ?" + trava, {Registro});
    if (nota.empty() || nota[0][0].isNull()) return {};
    const QVariant movimento = nota[0][0];
    if (Travar && !TravarMovimento(Conexao, movimento)) return {};
    // Without an 'NF' entry in lancbanco for the movement there is nothing of the desk's to name,
    // whatever lancpag holds.
    if (Conexao.Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ? AND EspecieNota = 'NF'", {movimento}).empty())
        return {};
    const bool tomado = ParcelasDoFinanceiro(Conexao, movimento);
    std::string quitadas;
    // The order by Documento is part of the comparison too: the same settled instalments listed in
    // another order would read as a change in the finance.
    for (const auto& p : Conexao.Consultar("SELECT Especie, Historico, Valor, Quitado FROM lancpag WHERE Numnota = ? "
                                           "AND Quitado IN ('RECEBIDA', 'PAGA') ORDER BY Documento" +
                                               trava,
                                           {movimento}))
        if (!ParcelaAVistaDaGravacaoCTe(Texto(p[0]), Texto(p[1])))
            quitadas += std::string(quitadas.empty() ? "" : "; ") + "\"" + Texto(p[1]) + "\" (" +
                        FormatarDecimalBR("", p[2].toDouble()) + ", " + Texto(p[3]) + ")";
    // Either reason is enough for a text: instalments taken over with none settled, or settled
    // ones with none taken over.
    if (!tomado && quitadas.empty()) return {};
    return "No financeiro (CONTROLE FINANCEIRO), o movimento " + QString::number(movimento.toLongLong()).toStdString() +
           " do CT-e " + Numero + (tomado ? " teve as duplicatas assumidas pelo financeiro" : "") +
           (tomado && !quitadas.empty() ? " e" : "") +
           (quitadas.empty() ? "" : " tem parcelas já quitadas: " + quitadas);
}

std::string PerguntaRenumeracaoCTe(const TRenumeracaoCTe& R, const std::string& Financeiro) {
    return Financeiro + ". Mudar o número do CT-e de " + R.Antigo + " para " + R.Novo +
           " assim mesmo? O movimento e as parcelas em aberto passam ao número " + R.Novo +
           "; as parcelas quitadas ficam com o texto do número " + R.Antigo +
           ". Se não, nada é gravado, e o número digitado continua em \"Numero CTE\".";
}

}  // namespace

void AcertarNumeroDigitado(TDataSet& Nota) {
    if (!Nota.Active() || Nota.IsEmpty() || Nota.State() != TDataSetState::dsEdit) return;
    TField campo = Nota.FieldByName("NotaFiscal");
    if (campo.IsNull()) return;
    const std::string digitado = campo.AsString();
    const std::string lido = Texto(Nota.ValorGravado("NotaFiscal"));
    // Read as "7" and typed "08", the field becomes "8"; read as "09" and typed "9", it goes back
    // to "09", since both have the same value.
    const std::string numero = ValorNumero(lido) == ValorNumero(digitado) ? lido : ValorNumero(digitado);
    if (numero != digitado) campo.SetAsString(numero);
}

std::optional<TRenumeracaoCTe> RenumeracaoDigitada(TDataSet& Nota) {
    if (!Nota.Active() || Nota.IsEmpty() || Nota.State() != TDataSetState::dsEdit) return std::nullopt;
    if (Nota.FieldByName("INDEX").IsNull()) return std::nullopt;
    // Antigo is the text exactly as stored, because the lines are found by that text, while Novo
    // is already reduced to its value. This is why the test below reduces only Antigo before
    // comparing.
    TRenumeracaoCTe r{Texto(Nota.ValorGravado("NotaFiscal")), ValorNumero(Nota.FieldByName("NotaFiscal").AsString())};
    // A blank record (stored without a number) takes its first one: nothing is renumbered.
    if (r.Antigo.empty() || ValorNumero(r.Antigo) == r.Novo) return std::nullopt;
    return r;
}

TRespostasRenumeracaoCTe PerguntarRenumeracaoCTe(TDataSet& Nota, const TRenumeracaoCTe& R,
                                                 const std::string& PastaCTe) {
    TRespostasRenumeracaoCTe respostas;
    respostas.Linhas = PerguntarLinhasDoRegistro(Nota, R.Novo, PastaCTe);
    // Read without locks, so the finance may still change while the clerk thinks; RenumerarCTe
    // reads it again and compares. R.Antigo goes into the text, so it must be the stored form of
    // the number, as the later reading uses that.
    respostas.Financeiro =
        FinanceiroDaRenumeracaoCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), R.Antigo, false);
    if (!respostas.Financeiro.empty() && !Prompter().Confirmar(PerguntaRenumeracaoCTe(R, respostas.Financeiro)))
        throw EROZuException(NaoMudou(R.Antigo) + ": o número " + R.Novo + " digitado continua em \"Numero CTE\".");
    return respostas;
}

std::string RecusaNumeroDeOutroCTe(const std::string& Antigo, const TDonoNumero& Outro) {
    return NaoMudou(Antigo) + ": " + TextoNumeroDeOutro(Outro) +
           ". Digite em \"Numero CTE\" um número que nenhum outro registro tenha.";
}

std::string AvisoNumeroLiberadoCTe(TDataSet& Nota, const TRenumeracaoCTe& R,
                                   const std::optional<TLinhasDoRegistro>& Linhas) {
    // Linhas has a value when other records hold the old number as well, so that number is not
    // free and the advice to void it must not be given.
    if (Linhas) {
        const size_t n = Linhas->Marcadas.size();
        return "O CT-e " + R.Antigo + " passou a ser o CT-e " + R.Novo + ", com o financeiro dele e " +
               (n == 0   ? "sem nenhuma NF-e"
                : n == 1 ? "a NF-e marcada"
                         : "as " + std::to_string(n) + " NF-e marcadas") +
               ". O número " + R.Antigo + " continua dos outros registros que o têm, com as NF-e não marcadas.";
    }
    const std::string passou = "O CT-e " + R.Antigo + " passou a ser o CT-e " + R.Novo +
                               ", com as notas fiscais e o financeiro dele. O número " + R.Antigo + " ficou sem CT-e";
    // A number the program recorded voided needs nothing more; a failed read gives the advice that is always safe.
    std::optional<TInutilizacaoCTe> inutilizacao;
    Tentar([&] {
        inutilizacao =
            InutilizacaoDoRegistroCTe(Nota.Conexao(), Nota.FieldByName("Serie").AsString(), R.Antigo, std::nullopt);
    });
    if (inutilizacao)
        return passou + ", e já está " + TextoInutilizacaoRegistrada(*inutilizacao) + ": nada mais a fazer com ele.";
    return passou + ": se nenhum CT-e for gravado com ele, inutilize-o em \"Inutilizar CTE\".";
}

// Keeps the previous pointer so that confirmations can nest. confirmado points into this very
// object, so a copy or a move would leave it aimed at the wrong answers.
TRenumeracaoConfirmada::TRenumeracaoConfirmada(TRespostasRenumeracaoCTe Respostas)
    : respostas_(std::move(Respostas)), anterior_(confirmado) {
    confirmado = &respostas_;
}

// Puts back the outer confirmation, or null. Objects must therefore end in the reverse order of
// their creation, as locals in nested scopes do.
TRenumeracaoConfirmada::~TRenumeracaoConfirmada() { confirmado = anterior_; }

void RenumerarCTe(TDataSet& Nota) {
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    if (registro.isNull()) return;
    // Every post of the record comes here: a number of the value read (the write's check found it so stored) changes
    // nothing.
    const std::string novo = ValorNumero(Nota.FieldByName("NotaFiscal").AsString());
    // A cheap test on the value read, made before any query, so that an ordinary post of the
    // record costs no extra lock.
    if (ValorNumero(Texto(Nota.ValorGravado("NotaFiscal"))) == novo) return;
    // The save has already carried the lines and the movement under these answers; a second write
    // of the record must not move them again.
    if (confirmado && confirmado->Levados) return;
    TConexaoBanco& conexao = Nota.Conexao();
    // The row is read again because the old number must be the one the server holds now, not the
    // one the dataset was opened with. The lock keeps it so until the transaction ends.
    const auto gravado =
        conexao.Consultar("SELECT NotaFiscal, movimento FROM notassai WHERE `INDEX` = ? FOR UPDATE", {registro});
    if (gravado.empty()) return;
    const std::string antigo = Texto(gravado[0][0]);
    if (ValorNumero(antigo) == novo) return;
    if (!NumeroValido(novo))
        throw EROZuException("\"Numero CTE\" deve ter só algarismos, até 9, e não pode ser zero: \"" + novo +
                             "\" não é número de CT-e. " + NaoMudou(antigo) + ".");
    // The record itself may be among the holders of the new number, so only a holder other than
    // registro is a reason to refuse.
    const std::vector<TDonoNumero> donos = DonosDoNumero(conexao, novo);
    if (const TDonoNumero* outro = OutroDono(donos, registro))
        throw EROZuException(RecusaNumeroDeOutroCTe(antigo, *outro));
    // A record stored without a number (a blank one) owns no lines by it.
    const std::optional<std::vector<QVariant>> linhas =
        antigo.empty() ? std::optional<std::vector<QVariant>>(std::vector<QVariant>())
                       : LinhasQueSeguem(conexao, registro, antigo, confirmado ? confirmado->Linhas : std::nullopt,
                                         NaoMudou(antigo), "GRAVAR");
    const std::string financeiro = FinanceiroDaRenumeracaoCTe(conexao, registro, antigo, true);
    // The whole text is compared, not just its presence: if one more instalment was settled after
    // the question, the text is longer and the change is refused. When the desk holds nothing now,
    // no confirmation is needed, even if one was given.
    if (!financeiro.empty() && (!confirmado || confirmado->Financeiro != financeiro))
        throw EROZuException(
            NaoMudou(antigo) + ". " + financeiro + "." +
            (confirmado && !confirmado->Financeiro.empty()
                 ? " Isso mudou no financeiro depois da pergunta: clique em GRAVAR de novo para responder a ela como "
                   "está agora."
                 : " Mude o número em \"Numero CTE\" na tela do CT-e e clique em GRAVAR, que pergunta antes de "
                   "mudá-lo."));
    // The first write; every refusal of this function stands above it, so a refused change has
    // touched no row. No value in linhas means that all lines under the old number go along, found
    // by the number's text.
    if (!linhas)
        conexao.Executar("UPDATE itensnota SET NumNota = ? WHERE NumNota = ?",
                         {QString::fromStdString(novo), QString::fromStdString(antigo)});
    // A value in linhas names the lines one by one by ITEM, and the other lines stay under the old
    // number. An empty list moves none, as for a record that was stored without a number.
    for (const QVariant& item : linhas.value_or(std::vector<QVariant>()))
        conexao.Executar("UPDATE itensnota SET NumNota = ? WHERE ITEM = ?", {QString::fromStdString(novo), item});
    // The movement is found by the link read under the lock above, not by the number, so another
    // record with the same old number keeps its own finance.
    if (TravarMovimento(conexao, gravado[0][1])) RenumerarFinanceiroCTe(conexao, gravado[0][1], antigo, novo);
    // Set last, so that an exception on the way leaves it false. It can change through a pointer
    // to const because the field is mutable.
    if (confirmado) confirmado->Levados = true;
}
