#pragma once

#include <functional>
#include <memory>
#include <string>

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
};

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
