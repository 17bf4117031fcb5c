#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

// The records of the SINTEGRA magnetic file (layout of Convênio ICMS 57/95 as altered by Convênio ICMS 76/03):
// values in, one record out, with exactly TamanhoRegistroSintegra characters (UTF-8 text, one character per
// position, as the file's 8-bit code page writes it). No database, no widgets.
//
// Texts are cut only where the layout says "the first n"; every other field keeps its width or the record is
// refused with ECampoSintegra, which names the field and its value: a longer text is never written and never cut.

constexpr size_t TamanhoRegistroSintegra = 126;

// Where a refused field stands in its record: record 70 reports its identifying fields and its values apart.
enum class TParteRegistro { Identificacao, Valores };

// A field whose value cannot take its place in the record.
class ECampoSintegra : public EROZuException {
public:
    ECampoSintegra(std::string NomeCampo, std::string Conteudo, const std::string& Motivo,
                   TParteRegistro Onde = TParteRegistro::Identificacao);
    std::string Campo;  // the column, as the tables name it
    std::string Valor;  // as the column holds it
    TParteRegistro Parte;
};

// The company row (empresa).
struct TEmpresaSintegra {
    std::string Nome, CNPJ, InscEstadual, Endereco, Num, Bairro, Cidade, Estado, Cep, Telefone, Contato;
};

// The period and the three codes of the header, each given as the text of its list ("3 - Convênio...").
struct TPeriodoSintegra {
    TDateTime Inicio = 0, Fim = 0;
    std::string Estrutura, Natureza, Finalidade;
};

// A row of notassai.
struct TDocumentoSintegra {
    std::string NotaFiscal, CnpjCpf, InscEstadual, Uf, Serie, Cfop, AliqICMS;
    TDateTime DataEmissao = 0;
    double ValorTotalNOTA = 0, BaseCalcICMS = 0, ValorICMS = 0, OutrasDespesas = 0;
    bool Cancelada = false;
};

// An invoice carried by a CT-e, as its itensnota line keeps it.
struct TNotaTransportada {
    std::string XPED;          // the recipient's CNPJ or CPF
    std::string NITEMPED;      // the recipient's state registration
    std::string Modbc;         // the recipient's state
    std::string IPI;           // the date of issue, dd/mm/yyyy
    std::string Cod_ipi;       // the series
    std::string LocalEstoque;  // the number
    double ValorUnit = 0;
};

std::string Registro10(const TEmpresaSintegra& Empresa, const TPeriodoSintegra& Periodo);
std::string Registro11(const TEmpresaSintegra& Empresa);
// Modelo: "06" energy bills, "22" telephone bills, "55" entry notes.
std::string Registro50(const TDocumentoSintegra& Documento, const std::string& Modelo);
std::string Registro70(const TDocumentoSintegra& Documento);
// An empty IPI or Cod_ipi stands for the CT-e's date and series "1"; a filled IPI must be a date dd/mm/yyyy.
std::string Registro71(const TDocumentoSintegra& Conhecimento, const TNotaTransportada& Nota);

// The records of each type among Registros (by their first two characters), and how many the file holds once
// record 90 is appended.
struct TContagemSintegra {
    std::map<std::string, int> PorTipo;
    int Total = 0;
};
TContagemSintegra ContarRegistros(const std::vector<std::string>& Registros);
// The type followed by its count in 8 digits, as record 90 lists it; empty when there are none of the type.
std::string ParRegistro90(const TContagemSintegra& Contagem, const std::string& Tipo);
// The totals: the types 50, 51, 54, 70, 71 and 75 that occur, then "99" and Total.
std::string Registro90(const TEmpresaSintegra& Empresa, const TContagemSintegra& Contagem);

// The progress lines the writer shows for each record of types 50, 70 and 71, made of its fields as formed.
std::string LinhaMemoRegistro50(const std::string& Registro);
std::string LinhaMemoRegistro70(const std::string& Registro);
std::string LinhaMemoRegistro71(const std::string& Registro);

// Field formers, each giving exactly its width or raising ECampoSintegra.
// A float by the mask "####0.00" reduced to its digits (the sign is lost), "0" in front up to Largura.
std::string ValorSintegra(const std::string& Campo, double Valor, size_t Largura);
// A rate typed on the workstation ("7,5"), formed as a value of width 4 ("0750").
std::string AliquotaSintegra(const std::string& Campo, const std::string& Texto);
// The document number: the last six of the first ten digits, "0" in front ("123-SAI" gives "000123").
std::string NumeroDocumentoSintegra(const std::string& Texto);
// A state registration of records 70 and 71: its digits with "0" in front up to 13 and a blank after, or
// "ISENTO" and eight blanks when it has none.
std::string InscricaoSintegra(const std::string& Campo, const std::string& Texto);
// yyyymmdd, or eight blanks for a date not filled.
std::string DataSintegra(TDateTime Data);
