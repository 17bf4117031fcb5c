/*
 * Moves a taxpayer record into the row of a carrier, client or company table. Destinos says, for
 * the caller's mode, which data set is written and which TValor its columns take; TDados turns a
 * TValor into text, choosing between the page's and the web service's document and zip code.
 * GravarContribuinte finds the row by that document, puts the data set in edit or insert state and
 * lets Preencher write the columns. Companies go through GravarEmpresa instead, where the source
 * decides how much of a known row is touched and a new row is numbered before it is filled.
 */
#include "app/registries/CONSSIN_gravacao.h"

#include <vector>

#include "app/base/CamposDataSet.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/NumerosCadastro.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "app/registries/LinhaCadastro.h"
#include "platform/rtl/TextUtil.h"

namespace {

// What a column of the target row receives.
enum class TValor {
    Documento,
    IE,
    Nome,
    Endereco,
    Numero,
    Complemento,
    Bairro,
    Cidade,
    Estado,
    Cep,
    Fone,
    // Writes an empty text over what the column held; the company's Telefone takes it, while the
    // phone goes to Fax.
    Vazio,
    Regime,
    CodEstado,
    CodCidade,
    EstadoDaCidade,  // the first two digits of CodCidade
    Um,
};

struct TColuna {
    const char* Nome;
    TValor Valor;
};

struct TTabelaDestino {
    std::string_view Modo;
    const char* DataSet;
    std::vector<TColuna> Colunas;
};

// Must stay defined above Destinos: both are built at program start in the order they stand, and
// ComComuns copies this list while Destinos is being built.
const std::vector<TColuna> Comuns = {
    {"CNPJ", TValor::Documento},    {"InscEstadual", TValor::IE}, {"Nome", TValor::Nome},
    {"Endereco", TValor::Endereco}, {"Bairro", TValor::Bairro},   {"Cidade", TValor::Cidade},
    {"Estado", TValor::Estado},     {"Cep", TValor::Cep},
};

std::vector<TColuna> ComComuns(std::vector<TColuna> Proprias) {
    std::vector<TColuna> todas = Comuns;
    todas.insert(todas.end(), Proprias.begin(), Proprias.end());
    return todas;
}

// One entry per mode. Column names are those of the target table, so the same value may go to
// "Num" in one and "NUM" in another.
const TTabelaDestino Destinos[] = {
    {ModoTransportadoras, "qtransp",
     ComComuns(
         {{"Num", TValor::Numero}, {"Telefone", TValor::Fone}, {"Fax", TValor::Fone}, {"CodEmp", TValor::CodCidade}})},
    {ModoClientes, "tblclientes",
     ComComuns({{"NUM", TValor::Numero},
                {"Telefone", TValor::Fone},
                {"FAX", TValor::Fone},
                {"Cliente", TValor::Um},
                {"UF_IBGE", TValor::EstadoDaCidade},
                {"CDFISCAL", TValor::EstadoDaCidade},
                {"Area", TValor::CodCidade},
                {"COD_CIDADE_IBGE", TValor::CodCidade},
                {"ESPACO", TValor::Regime}})},
    {ModoMatriz, DataSetCadastroEmpresas,
     ComComuns({{"Num", TValor::Numero},
                {"Telefone", TValor::Vazio},
                {"Fax", TValor::Fone},
                {"Complemento", TValor::Complemento},
                {"Codest", TValor::CodEstado},
                {"Codcidade", TValor::CodCidade}})},
};

struct TDados {
    // Held by reference, so a TDados must not outlive the record passed to GravarContribuinte.
    const TRegistroContribuinte& Registro;
    TVarianteCadastro Variante;

    // Registry numbers are stored as their digits (a state registration without any keeps its letters).
    std::string Documento() const {
        // The same text serves to search the CNPJ column and to fill it, so a row written here can
        // be found by its document next time.
        return NumeroGuardado(TNumeroCadastro::CnpjCpf,
                              Variante == TVarianteCadastro::Pagina ? Registro.CNPJLido : Registro.CNPJ);
    }

    std::string Valor(TValor V) const {
        const TRegistroContribuinte& r = Registro;
        switch (V) {
            case TValor::Documento:
                return Documento();
            case TValor::IE:
                return NumeroGuardado(TNumeroCadastro::InscricaoEstadual, r.IE);
            case TValor::Nome:
                return r.Nome;
            case TValor::Endereco:
                return r.Endereco;
            case TValor::Numero:
                return r.Numero;
            case TValor::Complemento:
                return r.Complemento;
            case TValor::Bairro:
                return r.Bairro;
            case TValor::Cidade:
                return r.Cidade;
            case TValor::Estado:
                return r.Estado;
            case TValor::Cep:
                return NumeroGuardado(TNumeroCadastro::Cep, Variante == TVarianteCadastro::Pagina ? r.CEPLido : r.CEP);
            case TValor::Fone:
                return NumeroGuardado(TNumeroCadastro::Telefone, r.Fone);
            case TValor::Vazio:
                return "";
            case TValor::Regime:
                return r.Regime;
            case TValor::CodEstado:
                return r.CodEstado;
            case TValor::CodCidade:
                return r.CodCidade;
            case TValor::EstadoDaCidade:
                // "3550308" gives "35"; an empty city code gives an empty text, since a start at 0
                // is valid for any length.
                return r.CodCidade.substr(0, 2);
            case TValor::Um:
                return "1";
        }
        return "";
    }
};

void Preencher(TDataSet& Tabela, const std::vector<TColuna>& Colunas, const TDados& Dados) {
    for (const TColuna& c : Colunas) TextoCabivel(Tabela, c.Nome, Dados.Valor(c.Valor));
}

// The list positions are stored as text, such as "4" in SSLLib.
void GravarBibliotecas(TDataSet& Empresa) {
    for (const TBibliotecaEmpresa& b : BibliotecasEmpresa) Texto(Empresa, b.Coluna, std::to_string(b.Indice));
}

// The new number comes from the table itself, not from the last row shown; the save takes it again (the companies
// window's "&Gravar"), as another station may have taken it meanwhile.
void NovaEmpresa(TDataSet& Empresa) {
    const int64_t numero = NumerarNovasLinhas(Empresa, "CodEmp", {"Codigo1"});
    // A row already being inserted is reused, so its earlier entries stay where no column below
    // overwrites them.
    if (Empresa.State() != TDataSetState::dsInsert) Empresa.Append();
    Valor(Empresa, "CodEmp", static_cast<double>(numero));
    Empresa.FieldByName("Codigo1").SetAsInteger(numero);
    Empresa.FieldByName("FILIAL1").SetAsInteger(0);
}

// A known company read from a page keeps its name, address and FILIAL1; the web service's data
// overwrites them. A new company is filled from either source.
TResultadoGravacao GravarEmpresa(TDataSet& Empresa, const TTabelaDestino& Destino, const TDados& Dados) {
    const bool pagina = Dados.Variante == TVarianteCadastro::Pagina;
    if (!Empresa.Active()) Empresa.Open();
    // The search leaves the found row current, which is the row Edit then opens.
    if (IrParaLinhaCadastrada(Empresa, "CNPJ", Dados.Documento())) {
        Empresa.Edit();
        if (pagina) {
            GravarBibliotecas(Empresa);
        } else {
            Empresa.FieldByName("FILIAL1").SetAsInteger(0);
            Preencher(Empresa, Destino.Colunas, Dados);
        }
        return TResultadoGravacao::Existente;
    }
    NovaEmpresa(Empresa);
    Preencher(Empresa, Destino.Colunas, Dados);
    if (pagina) {
        // The regime as the reading left it, for instance "SN" or "DC" where the page's rules map
        // it.
        TextoCabivel(Empresa, "TipoCadastro", Dados.Registro.Regime);
        Texto(Empresa, "Permitir", "Negar");
        Texto(Empresa, "Contabilidade", "0");
        Texto(Empresa, "Cnae", "NORMAL");
        GravarBibliotecas(Empresa);
    }
    return TResultadoGravacao::Novo;
}

}  // namespace

// Modes are compared exactly, so "clientes" in small letters matches no entry and nothing is
// touched.
TResultadoGravacao GravarContribuinte(Tfrmmodule& Modulo, std::string_view Modo, TVarianteCadastro Variante,
                                      const TRegistroContribuinte& Registro) {
    for (const TTabelaDestino& d : Destinos) {
        if (d.Modo != Modo) continue;
        TDataSet& tabela = Modulo.DataSet(d.DataSet);
        const TDados dados{Registro, Variante};
        if (Modo == ModoMatriz) return GravarEmpresa(tabela, d, dados);
        // The search comes before the state test because its answer decides between editing the
        // found row and starting one.
        const bool existente = IrParaLinhaCadastrada(tabela, "CNPJ", dados.Documento());
        if (existente)
            tabela.Edit();
        else if (tabela.State() != TDataSetState::dsInsert)
            tabela.Append();
        Preencher(tabela, d.Colunas, dados);
        return existente ? TResultadoGravacao::Existente : TResultadoGravacao::Novo;
    }
    return TResultadoGravacao::NadaGravado;
}
