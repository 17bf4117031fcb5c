#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/base/GravacoesCTe.h"

class QWidget;
class TDataSet;

// The windows of the MDF-e desk, the registries and the back office that the CT-e editor opens to pick something
// for the current record. Each role is one small interface: the editor hands over the CT-e being edited
// (TEdicaoCte) and what the arguments say, and the window, when the user picks, writes by itself what its comment
// says (into the current CT-e record, its current invoice line or the editor's values), then closes. The desk that
// owns a window implements its role and puts it into the editor's pickers; until then a placeholder shows that
// window (the one made at start-up, else the placeholder of JanelasVizinhas.h) and picks nothing. Every Mostrar
// returns at once (the window stays open) except where it says modal.

// The editor's tax settings as its CONFIGURAÇÕES boxes show them now.
struct TPadroesCte {
    std::string TipoNota;  // "SIMPLES", "SIMPLES EX LIMITE", "PRESUMIDO"; "DEFINA O TIPO" while none is chosen
    std::string ALIQPIS, ALIQCONFINS, CODIPI, CODPIS, CODCOFINS;
};

// The captions of the tax code boxes of the CONFIGURAÇÕES tab, page "Padrões fiscais".
inline constexpr const char* CaixaCodigoIPI = "Código IPI";
inline constexpr const char* CaixaCodigoPIS = "Código PIS";
inline constexpr const char* CaixaCodigoCOFINS = "Código COFINS";

// The record's CODIPI, CODPIS and CODCONFINS from the tax settings: a box left empty gives none (the column stored
// empty); a text that is no number raises EROZuException naming "CONFIGURAÇÕES", "Padrões fiscais" and the box.
struct TCodigosFiscais {
    std::optional<double> IPI, PIS, COFINS;
};
TCodigosFiscais CodigosFiscais(const TPadroesCte& Padroes);
// The codes into the record's CODIPI, CODPIS and CODCONFINS, none as empty.
void EscreverCodigosFiscais(TDataSet& Nota, const TCodigosFiscais& Codigos);

// The CT-e being edited, as a picker sees it. Every member refers to the editor, which outlives the pickers'
// windows.
struct TEdicaoCte {
    QWidget& Janela;        // the editor: the owner of the windows a picker opens
    TDataSet& Nota;         // tblnota, on the current CT-e record
    TDataSet& ItensNota;    // tblitensnota, on the record's current invoice line
    std::string& cMunIni1;  // start city of the service: IBGE code, name, UF
    std::string& xmun1;
    std::string& ufmun1;
    std::string& codmunnormal;  // the record's own city, before a city pick, as cMunIni1..
    std::string& cidadenormal;
    std::string& ufnormal;
    std::string& codestnormal;
    std::string& IDestrangeiro;  // a foreign recipient's identification, for export CT-e
    std::string& saidapais;      // where the goods of an export leave the country
    std::string& codpaisext;     // the export's country of destination: code and name
    std::string& paisext;
    // Shows a nature of the operation in the editor's nature box (combobox1).
    std::function<void(const std::string& Natureza)> MostrarNatureza;
    // The text the nature box shows now.
    std::function<std::string()> Natureza;
    std::function<TPadroesCte()> Padroes;
    // The editor's action lines: Acao + number to the action log and the users' memo.
    std::function<void(const std::string& Acao, const std::string& Numero)> RegistrarAcao;
    // The window made at start-up for that class, or null.
    std::function<QWidget*(const std::string& Classe)> JanelaFeita;
    // Refuses a pick or a load that changes what the record's document carries (Mudanca) while the server holds the
    // record authorized or being sent, before anything is asked or changed (ConferirMudancaDocumentoCTe); null
    // refuses nothing.
    std::function<void(const TMudancaDocumentoCTe& Mudanca)> ConferirMudanca = {};
};

// A pick or a load on the CT-e of Edicao, whole or not at all. ConferirMudanca(Mudanca) first; then what the bound
// controls hold is handed over, and Escolha works out the pick, asking what it asks, and writes it into the record,
// its lines and the editor's values (cMunIni1 .. paisext and the nature box). When Escolha fails or is called off (a
// question cancelled: EAbort), all of these go back to what they were before it, what the clerk had typed included,
// and the failure goes on. Gravar: the record is then stored and left editable (its line with it); a store refused
// by the record's state on the server (EGravacaoRecusada) drops what is typed and shows the record as stored.
void EscolherInteiro(const TEdicaoCte& Edicao, const TMudancaDocumentoCTe& Mudanca,
                     const std::function<void()>& Escolha, bool Gravar);

// Stores the record current in Nota and leaves it editable: edit, post, reopen, edit.
void GravarMantendoEdicao(TDataSet& Nota);

// What the editor's pickers and loads change of what the document carries, for their refusals.
inline const TMudancaDocumentoCTe MudancaRemetente{"o remetente (\"RazaoSocial\", \"Cnpj/Cpf\" e o endereço)"};
inline const TMudancaDocumentoCTe MudancaDestinatario{"o destinatário das notas fiscais que ele transporta"};
inline const TMudancaDocumentoCTe MudancaNotasFiscais{"as notas fiscais que ele transporta e o remetente", true};

// The rates the editor puts into the client picker's edits, as nota.ini holds them.
struct TTaxasCliente {
    std::string ICMS, PIS, CONFINS;
};

// Tfrmregistro1. Modo "CLI": the client goes into the record (Codest, Codcidade, Municipio, Uf, RazaoSocial,
// Fantasia, Cnpj/Cpf, InscEstadual, Endereco, Num, Bairro/Distrito, Cep, FoneFax, Recebedor and emailcli,
// NaturezaOp), ALIQICMS "0", the record's new city into the editor's codmunnormal, cidadenormal, ufnormal,
// codestnormal and cMunIni1, xmun1, ufmun1. Modo "ITENS": into the recipient columns of the current line.
class TSeletorClientes {
public:
    virtual ~TSeletorClientes() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao, const std::string& Modo, const TTaxasCliente& Taxas) = 0;
};

// Tfrmregistropresumido1, the client picker of the "PRESUMIDO" regime: the client, its state's ALIQICMS, the
// editor's tax settings and a CFOP by the regime's rules into the record; a complement adds a line with its ICMS
// value. For an export it uses and updates the editor's saidapais and IDestrangeiro and opens the country picker.
// Only PIS and CONFINS of the rates are used.
class TSeletorClientesPresumido {
public:
    virtual ~TSeletorClientesPresumido() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao, const TTaxasCliente& Taxas) = 0;
};

// Tfrmregtransp. With Motorista empty a pick puts the record into editing and copies the carrier's CNPJ, Nome,
// Usuario, Ultacesso, Contato into Cnpj/CpfTRANSP, Transportador, PlacaVeiculo, UFveiculo, Campo2.
class TSeletorTransportador {
public:
    virtual ~TSeletorTransportador() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao, const std::string& Motorista) = 0;
};

// TFRMLOCREPPED ("Contatos"): the editor relies on nothing it returns.
class TSeletorContato {
public:
    virtual ~TSeletorContato() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao) = 0;
};

// Tfrmconstransibge, modal: a pick sets the editor's cMunIni1, xmun1, ufmun1 to the city's IBGE code, name and UF
// and shows "Cidade de origem foi alterada p/ " + name + " UF " + UF + " Codigo " + code; closing it without a
// pick changes nothing.
class TSeletorCidade {
public:
    virtual ~TSeletorCidade() = default;
    virtual void MostrarModal(const TEdicaoCte& Edicao) = 0;
};

// Tfrmdupli ("DUPLICATAS"): choosing 1 to 4 instalments writes BOLETOk, VENCk and VALORk into the record; "Gerar
// Financeiro" and every close write the record's finance movement and link it through movimento (FinanceiroCTe.h).
class TJanelaDuplicatas {
public:
    virtual ~TJanelaDuplicatas() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao) = 0;
};

// Tfrmpaisexportacao ("Selecione o país"), made anew on each call: a pick writes the editor's codpaisext and
// paisext.
class TSeletorPais {
public:
    virtual ~TSeletorPais() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao) = 0;
};

// TFRMLISTNOTAS: a pick locates its NotaFiscal in tblnota, shows the record's NaturezaOp in the nature box and
// writes the "Usando CTE" lines (RegistrarAcao).
class TListaCtes {
public:
    virtual ~TListaCtes() = default;
    virtual void Mostrar(const TEdicaoCte& Edicao) = 0;
};

struct TSeletoresCte {
    std::unique_ptr<TSeletorClientes> Clientes;
    std::unique_ptr<TSeletorClientesPresumido> ClientesPresumido;
    std::unique_ptr<TSeletorTransportador> Transportador;
    std::unique_ptr<TSeletorContato> Contato;
    std::unique_ptr<TSeletorCidade> Cidade;
    std::unique_ptr<TJanelaDuplicatas> Duplicatas;
    std::unique_ptr<TSeletorPais> Pais;
    std::unique_ptr<TListaCtes> ListaCtes;
};

// Every role filled with its placeholder.
TSeletoresCte SeletoresProvisorios();
