#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/base/ExclusaoRegistro.h"
#include "fiscal/xml/pcnConversao.h"

class QObject;
class QVariant;
class TDataSet;
class Tfrmmodule;

// Every write of a CT-e record and of its lines in the windows (tblnota with its lines tblitensnota, and the CT-e
// list's qnotassai, of the data module) decides from what the server holds, under the write's lock, after the
// clerk's last answer, and leaves the record's derived values (totals, finance) those of what it stores.

// A write refused because another station changed the record or its lines since the window read them: nothing is
// written, and the window drops what was typed and reads them again (EGravacaoRecusada).
class ECTeAlteradoEmOutraEstacao : public EGravacaoRecusada {
public:
    using EGravacaoRecusada::EGravacaoRecusada;
};

// A write refused because another station voided the record's number since the window read it: told headed by what
// happened, under no box's or button's caption.
class ECTeInutilizadoEmOutraEstacao : public ECTeAlteradoEmOutraEstacao {
public:
    using ECTeAlteradoEmOutraEstacao::ECTeAlteradoEmOutraEstacao;
};

// A write refused while the record's document is at the authority (EnviosCTe.h): nothing is written.
class ECTeEmEnvio : public EGravacaoRecusada {
public:
    using EGravacaoRecusada::EGravacaoRecusada;
};

// A write refused because it changes what the authorized document carries: nothing is written.
class ECTeAutorizadoInalterado : public EGravacaoRecusada {
public:
    using EGravacaoRecusada::EGravacaoRecusada;
};

// A pick or a load refused at its click because it would change what the record's document carries while the server
// holds it authorized or being sent: nothing was asked nor changed, and the window stays as the clerk had it.
class EMudancaDocumentoRecusada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// What a pick or a load changes of what the CT-e's document carries, as the clerk is told on a refusal: "as notas
// fiscais que ele transporta" (Plural), "o remetente".
struct TMudancaDocumentoCTe {
    std::string OQue;
    bool Plural = false;
};

// The number the CT-e record current in Nota stores, by which every refusal of a write names it, whatever number is
// typed over it; the number typed for a record not stored yet.
std::string NumeroGravadoCTe(TDataSet& Nota);

// Whether the record's column Coluna (notassai) is part of the authorized document: what the document carries (its
// parties, values, cargo, dates, observation), the amounts those values are made of, and the record's identity and
// the authority's answers. The others (contacts, the addresses the mails go to, vouchers, manifest marks, finance)
// may still be saved on an authorized record.
bool ColunaDoDocumentoCTe(const std::string& Coluna);
// Whether Coluna (notassai) holds the authority's answer about the document: "Enviada", "Protocolo", "Chave_acesso".
bool ColunaDaRespostaCTe(const std::string& Coluna);
// The same for a column of one of its lines (itensnota, the documents it carries): every one but the recipient's
// phone and the manifest marks.
bool ColunaDaLinhaDoDocumentoCTe(const std::string& Coluna);

// The columns of the record a store derives from what the server holds of it (its totals from its lines, its finance
// link): written by the derivation in the transaction of the store, and taken by the windows once it commits.
inline const std::vector<std::string> ColunasDerivadasCTe = {
    "VALORCONFINS", "VALORPIS",       "ValorTotalIPI",      "V25",       "VT25",
    "VT18",         "ValorTotalNOTA", "ValorTotalProdutos", "VL_NT",     "Quantidade",
    "PesoBruto",    "PesoLiquido",    "BaseCalcICMS",       "ValorICMS", "movimento"};

// What the clerk is told of what was typed and not stored in the record current in Nota and, when given, in the line
// current in Itens: " O que foi digitado e não foi gravado: "Email Cliente": a@b.com; "Valor Frete" da linha 2: 260."
// (the boxes by their captions), empty when nothing is typed.
std::string TextoNaoGravado(TDataSet& Nota, TDataSet* Itens);

struct TEnvioCTe;
// Whether the mark Envio is of a send another station than Estacao began less than MinutosEnvioEmCurso ago: taken as
// still under way.
bool EnvioEmCursoEmOutraEstacao(const TEnvioCTe& Envio, const std::string& Estacao);
// What the clerk's next step is, and what "GERAR CTE" does, for a record marked as being sent (Envio), Estacao being
// this station: another station's send still under way is awaited until the time from which "GERAR CTE" may query
// the authority; otherwise "GERAR CTE" queries the key, sends nothing, and finishes or frees the record.
std::string TextoProximoPassoDoEnvio(const TEnvioCTe& Envio, const std::string& Estacao);

// What the clerk is told of a delete of the CT-e Numero refused while it is marked as being sent (Envio): nothing
// deleted, and where and from when "GERAR CTE" queries the authority and frees it when not received.
std::string TextoExclusaoEmEnvio(const std::string& Numero, const TEnvioCTe& Envio);

// What the clerk is told when a save finds the record current in Nota, or its lines, otherwise than the window read
// them: nothing stored, the window reading them again, and what was typed (TextoNaoGravado). Exclusao: for a delete.
std::string TextoAlteradoAoGravar(TDataSet& Nota, TDataSet* Itens, bool Exclusao = false);
// Raises that refusal (ECTeAlteradoEmOutraEstacao); when the change was a voiding of the record's number,
// ECTeInutilizadoEmOutraEstacao headed by it (TextoInutilizadoDepoisDaLeitura) and followed by what was typed.
[[noreturn]] void RecusarAlteradoAoGravar(TDataSet& Nota, TDataSet* Itens, bool Exclusao = false);

// Inside the caller's transaction, before a write of the stored CT-e record current in Nota (tblnota or qnotassai of
// Modulo), of its lines or of its finance (Escrito: the dataset written, in edit or insert state for a post, in browse
// state for a delete), everything decided from what the server holds, the record's row locked: the authorization kept
// on this station or recorded at another (RecusarAutorizadoSemRegistro, SituacaoCTe.h); a record being sent, for a
// delete or a write of the boxes of the document sent (ECTeEmEnvio, naming the station, Estacao being this one, and the
// next step, TextoProximoPassoDoEnvio), the boxes outside it saved as on an authorized record, and a mark left on a
// record the server holds sent, cancelled or denied ended by the write; a record the server holds authorized (an
// authorization recorded, AutorizacaoRegistrada.h, not "Enviada" ticked on a record with no key) whose
// document the write would change (ECTeAutorizadoInalterado, naming the boxes); a record or lines the server holds
// otherwise than the window read them (ECTeAlteradoEmOutraEstacao); a write of an unsent CT-e record or of one of its
// lines while another record holds the number it shows (RecusarNumeroDeOutroRegistro, NumeroDoRegistroCTe.h), as
// "GRAVAR" refuses it; a key or protocol typed into the stored record
// that another record holds (RecusarChaveDigitadaDeOutro, ChaveDeUmRegistroCTe.h). Each refusal says what was
// typed and not stored, and, of the boxes of the authority's answer typed (ColunaDaRespostaCTe), the roads that record
// it.
void ConferirGravacaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TDataSet& Escrito, TpcnTipoAmbiente Ambiente,
                         const std::string& Estacao);

// Inside the caller's transaction, before a write of the stored CT-e record current in Nota that the server holds
// authorized or being sent: when the receivable an "A PRAZO" store would leave (the settled instalments, read under
// their locks, and those the slots of DUPLICATAS make, ReceberCTe in DuplicatasCTe.h) does not add up to its total,
// the slots and "Forma de Pagamento" typed go back to what the window read, neither stored nor written, while what
// else is typed stays. On a movement the finance desk holds (ParcelasDoFinanceiro), which no store writes, only the
// slots go back, when they alone do not add up. The sentence for the clerk (both sums, a value of 0,00 or less left out
// of them, what is settled, the boxes not stored, DUPLICATAS), empty when nothing went back. The record's writes run it
// (ConferirGravacaoCTe) and say nothing; the roads that tell run it first.
std::string DescartarDuplicatasDoEnviadoCTe(TDataSet& Nota);

// Before a pick or a load changes the stored CT-e record current in Nota (tblnota of Modulo) in what its document
// carries (Mudanca), and before it asks anything: its row read under lock in a transaction of its own, ended before
// this returns. Refused, nothing changed, when the server holds the record authorized (EMudancaDocumentoRecusada
// naming Mudanca) or being sent (EMudancaDocumentoRecusada naming the station), or when the authority holds it
// authorized while the window did not show it so (RecusarAutorizadoSemRegistro's refusals, SituacaoCTe.h). A record
// not stored yet, or none, passes. NaTransacao: inside the caller's transaction instead, the row staying locked.
void ConferirMudancaDocumentoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                 const std::string& Estacao, const TMudancaDocumentoCTe& Mudanca,
                                 bool NaTransacao = false);

// How the windows' writes of CT-e records are checked and what they lead to.
struct TRegrasGravacaoCTe {
    std::function<TpcnTipoAmbiente()> Ambiente;  // the environment the station issues in, at the time of the write
    std::function<std::string()> Estacao;        // this station, as a mark of a send names it (EstacaoAtual)
    // What a write of the stored record Registro or of one of its lines leads to, inside its transaction: the record's
    // derived values made again from what the server holds (Escrito: the dataset written).
    std::function<void(const QVariant& Registro, TDataSet& Escrito)> Derivar;
};

// The data module's tblnota, tblitensnota and qnotassai check every post and delete (ConferirGravacaoCTe, for a line
// the record of tblnota) and derive after it (TRegrasGravacaoCTe::Derivar), except the write of a road that records
// the authority's answer itself (TRespostaDaSefazGravada), which goes and ends the record's mark of a send
// (EnviosCTe.h) in its transaction. What is typed in "Enviada", "Protocolo" or "Chave_acesso" is checked as any box.
// A post of a record whose "Numero CTE" was changed carries its lines and movement to the new number, or is refused,
// just before the row is written (RenumerarCTe, RenumeracaoCTe.h). Dono's destruction removes the hooks; Modulo
// outlives it.
void VigiarGravacoesCTe(QObject& Dono, Tfrmmodule& Modulo, TRegrasGravacaoCTe Regras);

// For the roads that record the authority's answer about a CT-e themselves, read from that answer, from the record's
// own authorized file or from this station's kept authorization: while an object lives, a write through Nota of the
// stored record current in it at construction that stores Enviada 1 with the key Chave and the protocol Protocolo is
// that road's own: the hooks above neither check it nor derive after it, and end the record's mark of a send in its
// transaction. Any other write, and any write once the object is gone, is checked as every write is. GUI thread only.
class TRespostaDaSefazGravada {
public:
    TRespostaDaSefazGravada(TDataSet& Nota, std::string Chave, std::string Protocolo);
    ~TRespostaDaSefazGravada();
    TRespostaDaSefazGravada(const TRespostaDaSefazGravada&) = delete;
    TRespostaDaSefazGravada& operator=(const TRespostaDaSefazGravada&) = delete;
    // Whether the write Nota is about to make is the one a live object stands for.
    static bool DaEscrita(TDataSet& Nota);

private:
    TDataSet& nota_;
    std::string registro_, chave_, protocolo_;
    TRespostaDaSefazGravada* anterior_;
};

// For a road that derives the record's values itself at its end ("Gravar", with everything else it completes):
// while an object lives, the writes of the hooks above derive nothing. GUI thread only.
class TDerivacaoPeloChamador {
public:
    TDerivacaoPeloChamador();
    ~TDerivacaoPeloChamador();
    TDerivacaoPeloChamador(const TDerivacaoPeloChamador&) = delete;
    TDerivacaoPeloChamador& operator=(const TDerivacaoPeloChamador&) = delete;
};

// For the roads that store an authorized document itself: the authority's answer, or a file carrying it written into
// its own record (the CT-e loaders; never a file without it, nor a re-save after them): while an object lives, the
// writes of the hooks above store what the document carries, and "Gravar" completes the record as for one not sent.
// GUI thread only.
class TDocumentoAutorizadoGravado {
public:
    TDocumentoAutorizadoGravado();
    ~TDocumentoAutorizadoGravado();
    TDocumentoAutorizadoGravado(const TDocumentoAutorizadoGravado&) = delete;
    TDocumentoAutorizadoGravado& operator=(const TDocumentoAutorizadoGravado&) = delete;
    static bool Ativo();
};
