/*
 * Forms each line of the SINTEGRA file from plain values and gives it back as a string, holding no
 * state between calls. Small formers turn one value into a field of fixed width or raise
 * ECampoSintegra with the field's name and value. The record functions list their fields in layout
 * order, and Montar joins them and checks the length of the whole. The caller forms the other
 * records first, has them counted by ContarRegistros and passes that count to Registro90. The
 * progress lines are cut back out of finished records by position, so they depend on the field
 * widths used here.
 */
#include "app/backoffice/sintegra/RegistrosSintegra.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string Vezes(size_t Quantas, char Caractere) { return std::string(Quantas, Caractere); }

[[noreturn]] void NaoCabe(const std::string& Campo, const std::string& Valor, size_t Largura) {
    throw ECampoSintegra(Campo, Valor, "não cabe em " + std::to_string(Largura) + " posições");
}

// A text written as it is must not break its line.
const std::string& SemControle(const std::string& Campo, const std::string& Texto) {
    // The cast matters: where char is signed, the bytes of an accented UTF-8 letter are negative
    // and would pass for control characters. The result is the argument itself, not a copy.
    for (char c : Texto)
        if (static_cast<unsigned char>(c) < 0x20) throw ECampoSintegra(Campo, Texto, "contém caractere de controle");
    return Texto;
}

// The first Largura characters, blanks after up to Largura.
std::string Primeiros(const std::string& Campo, const std::string& Texto, size_t Largura) {
    return PreencherDireita(SemControle(Campo, Texto), Largura, ' ');
}

// A text kept as it is, which must have exactly Largura characters.
std::string Exato(const std::string& Campo, const std::string& Texto, size_t Largura) {
    // Counts characters, not bytes, so an accented letter takes one position. An empty text is
    // refused too, since Largura is at least 1 in the calls here.
    if (Utf8Length(SemControle(Campo, Texto)) != Largura)
        throw ECampoSintegra(Campo, Texto, "não tem " + std::to_string(Largura) + " caracteres");
    return Texto;
}

// The digits Algarismos of a value that shows as Mostrado, filled up to Largura with Enchimento, in front or
// after.
std::string Digitos(const std::string& Campo, const std::string& Mostrado, const std::string& Algarismos,
                    size_t Largura, char Enchimento, bool NaFrente) {
    // Algarismos holds digits alone, one byte each, so size() is also the number of positions.
    // Mostrado serves only for the message, so that the user sees the value as it was kept and not
    // its bare digits.
    if (Algarismos.size() > Largura) NaoCabe(Campo, Mostrado, Largura);
    return NaFrente ? PadLeft(Algarismos, Largura, Enchimento) : PreencherDireita(Algarismos, Largura, Enchimento);
}

// A text kept as it is, "0" in front up to Largura.
std::string ComZeros(const std::string& Campo, const std::string& Texto, size_t Largura) {
    // Unlike DigitosComZeros this keeps letters: the series "A1" becomes "0A1", and an empty one
    // "000".
    if (Utf8Length(SemControle(Campo, Texto)) > Largura) NaoCabe(Campo, Texto, Largura);
    return PadLeft(Texto, Largura, '0');
}

std::string DigitosComZeros(const std::string& Campo, const std::string& Texto, size_t Largura) {
    // Punctuation is dropped before the width is checked, so a CNPJ typed with its dots, slash and
    // dash still fits 14 positions. A text without digits, such as "S/N", gives zeros only.
    return Digitos(Campo, Texto, SomenteDigitos(Texto), Largura, '0', true);
}

std::string DigitosComBrancos(const std::string& Campo, const std::string& Texto, size_t Largura) {
    return Digitos(Campo, Texto, SomenteDigitos(Texto), Largura, ' ', false);
}

// The date text dd/mm/yyyy turned into yyyymmdd by its positions; any other text would put something else than a
// date into the record.
std::string DataDoTexto(const std::string& Campo, const std::string& Texto) {
    TDateTime data;
    // The order of the tests protects std::stoi: with ten characters, two slashes in place and
    // eight digits, the other positions are all digits. TryEncodeDate then refuses days that do
    // not exist, such as 31/02/2024. Its result in data is not used, because the record takes the
    // digits straight from the text: "05/03/2024" gives "20240305".
    if (Texto.size() != 10 || Texto[2] != '/' || Texto[5] != '/' || SomenteDigitos(Texto).size() != 8 ||
        !TryEncodeDate(std::stoi(Texto.substr(6, 4)), std::stoi(Texto.substr(3, 2)), std::stoi(Texto.substr(0, 2)),
                       data))
        throw ECampoSintegra(Campo, Texto, "não é uma data dd/mm/aaaa");
    return Texto.substr(6, 4) + Texto.substr(3, 2) + Texto.substr(0, 2);
}

// The state registration of records 10 and 90.
std::string InscricaoEmpresa(const TEmpresaSintegra& E) {
    // Without digits this leaves fourteen blanks, where Inscricao50 writes zeros and
    // InscricaoSintegra writes "ISENTO".
    return DigitosComBrancos("InscEstadual", E.InscEstadual, 14);
}

// The state registration of record 50: fourteen zeros when it has no digits.
std::string Inscricao50(const std::string& Texto) {
    const std::string digitos = SomenteDigitos(Texto);
    return digitos.empty() ? Vezes(14, '0') : DigitosComBrancos("InscEstadual", Texto, 14);
}

// The first character of a code list's text.
std::string Codigo(const std::string& Campo, const std::string& Texto) {
    // "3 - Totalidade..." gives "3". With no text there is no first character, and Exato refuses
    // the field.
    return Exato(Campo, Utf8Prefixo(Texto, 1), 1);
}

// The list's elements are evaluated from left to right, so when several fields are bad, the
// leftmost one is reported.
std::string Montar(std::initializer_list<std::string> Campos) {
    std::string registro;
    for (const std::string& campo : Campos) registro += campo;
    // A wrong length here means that the fields were put together wrongly, not that a value was
    // bad; hence a logic_error, which a handler for ECampoSintegra does not take. Registro50
    // reaches it when Modelo is not two characters long.
    if (Utf8Length(registro) != TamanhoRegistroSintegra)
        throw std::logic_error("registro SINTEGRA " + registro.substr(0, 2) + " com " +
                               std::to_string(Utf8Length(registro)) + " caracteres");
    return registro;
}

// The CT-e's own fields that records 70 and 71 share, from the type to the number.
std::string InicioConhecimento(const std::string& Tipo, const TDocumentoSintegra& D) {
    // These fields add up to 51 characters: 2 + 14 + 14 + 8 + 2 + 2 + 1 + 2 + 6. Both records
    // count on it for the positions of what follows.
    return Tipo + DigitosComZeros("Cnpj/Cpf", D.CnpjCpf, 14) + InscricaoSintegra("InscEstadual", D.InscEstadual) +
           DataSintegra(D.DataEmissao) + Exato("Uf", D.Uf, 2) + "57" + "1" + "  " +
           NumeroDocumentoSintegra(D.NotaFiscal);
}

std::string Contagem8(const std::string& Campo, int Quantos) {
    return DigitosComZeros(Campo, std::to_string(Quantos), 8);
}

// A field of a formed record, by its 1-based position.
std::string Trecho(const std::string& Registro, size_t Posicao, size_t Largura) {
    return Utf8Trecho(Registro, Posicao, Largura);
}

// The company's phone as its area code and its own number: a phone of ten or eleven digits carries its area code;
// a shorter one is taken as in area code 37, as the files always had it.
struct TTelefoneEmpresa {
    std::string Area, Numero;
};
TTelefoneEmpresa TelefoneEmpresa(const std::string& Telefone) {
    const std::string digitos = SomenteDigitos(Telefone);
    // "(31) 3222-1234" gives area "31" and number "32221234"; "3222-1234" gives "37" and
    // "32221234".
    if (digitos.size() >= 10) return {digitos.substr(0, 2), digitos.substr(2)};
    return {"37", digitos};
}

}  // namespace

// The base class is built before the members, so the message is made while NomeCampo and Conteudo
// still hold their texts; only then are they moved.
ECampoSintegra::ECampoSintegra(std::string NomeCampo, std::string Conteudo, const std::string& Motivo,
                               TParteRegistro Onde)
    : EROZuException(NomeCampo + " \"" + Conteudo + "\" " + Motivo),
      Campo(std::move(NomeCampo)),
      Valor(std::move(Conteudo)),
      Parte(Onde) {}

// Taking the digits out of a text with two decimals leaves the value in cents, whatever the
// decimal separator: 1234.5 becomes "1234.50", then "123450", and at width 13 "0000000123450".
std::string ValorSintegra(const std::string& Campo, double Valor, size_t Largura) {
    return Digitos(Campo, FormatarNumeroSistema("0.00", Valor), SomenteDigitos(FormatFloat("####0.00", Valor)), Largura,
                   '0', true);
}

std::string AliquotaSintegra(const std::string& Campo, const std::string& Texto) {
    double aliquota;
    try {
        aliquota = TextoParaDecimalSistema(Texto);
    } catch (const EConvertError&) {
        throw ECampoSintegra(Campo, Texto, "não é um número");
    }
    // Four positions hold rates up to 99.99: "18" gives "1800", while "100" would need the five
    // digits "10000" and is refused.
    return Digitos(Campo, Texto, SomenteDigitos(FormatFloat("####0.00", aliquota)), 4, '0', true);
}

std::string NumeroDocumentoSintegra(const std::string& Texto) {
    // Filling up to ten before dropping four makes the result six digits for any input:
    // "1234567890123" gives "567890", and a text without digits "000000".
    return PadLeft(SomenteDigitos(Texto).substr(0, 10), 10, '0').substr(4);
}

std::string InscricaoSintegra(const std::string& Campo, const std::string& Texto) {
    const std::string digitos = SomenteDigitos(Texto);
    if (digitos.empty()) return "ISENTO" + Vezes(8, ' ');
    // Fourteen digits fill the field and leave no blank; fifteen or more are refused.
    return Digitos(Campo, Texto, PadLeft(digitos, 13, '0'), 14, ' ', false);
}

std::string DataSintegra(TDateTime Data) {
    // Zero is the default of the date fields and stands for a date not filled, so it must not
    // reach DecodeDate, which would give a real calendar day.
    if (Data == 0) return Vezes(8, ' ');
    int ano, mes, dia;
    DecodeDate(Data, ano, mes, dia);
    return NumeroComZeros(ano, 4) + NumeroComZeros(mes, 2) + NumeroComZeros(dia, 2);
}

std::string Registro10(const TEmpresaSintegra& E, const TPeriodoSintegra& P) {
    // The phone takes ten positions here: the area code and up to eight digits of the number, with
    // zeros after a shorter one.
    const TTelefoneEmpresa fone = TelefoneEmpresa(E.Telefone);
    return Montar({"10", DigitosComZeros("CNPJ", E.CNPJ, 14), InscricaoEmpresa(E), Primeiros("Nome", E.Nome, 35),
                   Primeiros("Cidade", E.Cidade, 30), Exato("Estado", E.Estado, 2),
                   PreencherDireita(fone.Area + Utf8Prefixo(fone.Numero, 8), 10, '0'), DataSintegra(P.Inicio),
                   DataSintegra(P.Fim), Codigo("Estrutura", P.Estrutura), Codigo("Natureza", P.Natureza),
                   Codigo("Finalidade", P.Finalidade)});
}

// A zip code kept as a number lost its leading zero: it gets it back.
std::string Registro11(const TEmpresaSintegra& E) {
    const TTelefoneEmpresa fone = TelefoneEmpresa(E.Telefone);
    // The address, district and contact are cut to their widths, but a house number of more than
    // five digits is refused. A company without a contact gets 28 "x" in its place.
    return Montar({"11", Primeiros("Endereco", E.Endereco, 34), DigitosComZeros("Num", E.Num, 5), Vezes(22, ' '),
                   Primeiros("Bairro", E.Bairro, 15), PadLeft(Utf8Prefixo(SomenteDigitos(E.Cep), 8), 8, '0'),
                   E.Contato.empty() ? Vezes(28, 'x') : Primeiros("Contato", E.Contato, 28),
                   PadLeft(Utf8Prefixo("12" + fone.Area + fone.Numero, 12), 12, '0')});
}

std::string Registro50(const TDocumentoSintegra& D, const std::string& Modelo) {
    // The block of thirteen zeros is fixed and sits between the ICMS value and OutrasDespesas.
    // Changing any width before the total moves the positions that LinhaMemoRegistro50 reads.
    return Montar({"50", DigitosComZeros("Cnpj/Cpf", D.CnpjCpf, 14), Inscricao50(D.InscEstadual),
                   DataSintegra(D.DataEmissao), Exato("Uf", D.Uf, 2), Modelo, ComZeros("Serie", D.Serie, 3),
                   NumeroDocumentoSintegra(D.NotaFiscal), DigitosComBrancos("Cfop", D.Cfop, 4), "T",
                   ValorSintegra("ValorTotalNOTA", D.ValorTotalNOTA, 13),
                   ValorSintegra("BaseCalcICMS", D.BaseCalcICMS, 13), ValorSintegra("ValorICMS", D.ValorICMS, 13),
                   Vezes(13, '0'), ValorSintegra("OutrasDespesas", D.OutrasDespesas, 13),
                   AliquotaSintegra("ALIQICMS", D.AliqICMS), D.Cancelada ? "S" : "N"});
}

std::string Registro70(const TDocumentoSintegra& D) {
    // Formed outside the try, so a refusal among these fields, the CFOP included, keeps the part
    // Identificacao.
    const std::string inicio = InicioConhecimento("70", D) + DigitosComBrancos("Cfop", D.Cfop, 4);
    std::string valores;
    try {
        valores = ValorSintegra("ValorTotalNOTA", D.ValorTotalNOTA, 13) +
                  ValorSintegra("BaseCalcICMS", D.BaseCalcICMS, 14) + ValorSintegra("ValorICMS", D.ValorICMS, 14);
    } catch (ECampoSintegra& e) {
        // The exception is caught by reference and rethrown with a bare throw, so the caller
        // receives this same object with its part changed.
        e.Parte = TParteRegistro::Valores;
        throw;
    }
    return Montar({inicio, valores, Vezes(28, '0'), "1", D.Cancelada ? "S" : "N"});
}

std::string Registro71(const TDocumentoSintegra& C, const TNotaTransportada& N) {
    // The CT-e's own fields take positions 1 to 51 and the carried invoice's follow, which puts
    // its date at 82 and its value at 101.
    return Montar({InicioConhecimento("71", C), Exato("Modbc", N.Modbc, 2), DigitosComZeros("XPED", N.XPED, 14),
                   InscricaoSintegra("NITEMPED", N.NITEMPED),
                   N.IPI.empty() ? DataSintegra(C.DataEmissao) : DataDoTexto("IPI", N.IPI), "55",
                   ComZeros("Cod_ipi", N.Cod_ipi.empty() ? "1" : N.Cod_ipi, 3), NumeroDocumentoSintegra(N.LocalEstoque),
                   ValorSintegra("ValorUnit", N.ValorUnit, 14), Vezes(12, ' ')});
}

TContagemSintegra ContarRegistros(const std::vector<std::string>& Registros) {
    TContagemSintegra contagem;
    for (const std::string& registro : Registros) ++contagem.PorTipo[registro.substr(0, 2)];
    // The one added is record 90 itself, which is not yet among Registros; counting again after
    // appending it would give one too many.
    contagem.Total = static_cast<int>(Registros.size()) + 1;
    return contagem;
}

std::string ParRegistro90(const TContagemSintegra& Contagem, const std::string& Tipo) {
    const auto achado = Contagem.PorTipo.find(Tipo);
    // A type that does not occur is left out rather than listed with zeros. Twelve records of type
    // 50 give "5000000012".
    if (achado == Contagem.PorTipo.end() || achado->second == 0) return "";
    return Tipo + Contagem8("registros " + Tipo, achado->second);
}

std::string Registro90(const TEmpresaSintegra& E, const TContagemSintegra& Contagem) {
    std::string totais;
    for (const char* tipo : {"50", "51", "54", "70", "71", "75"}) totais += ParRegistro90(Contagem, tipo);
    totais += "99" + Contagem8("total de registros", Contagem.Total);
    // The first 30 characters are the type, CNPJ and state registration. At most seven totals of
    // ten characters follow, reaching position 100, so the blanks up to 125 always have room and
    // the final "1" lands on 126.
    return Montar(
        {PreencherDireita("90" + DigitosComZeros("CNPJ", E.CNPJ, 14) + InscricaoEmpresa(E) + totais, 125, ' '), "1"});
}

std::string LinhaMemoRegistro50(const std::string& R) {
    // Positions 46 to 51 hold the note's number, 57 to 69 the total in cents and 126 the
    // cancellation mark, as Registro50 lays them out.
    return "50 " + Trecho(R, 3, 14) + " " + Trecho(R, 31, 8) + " NF " + Trecho(R, 46, 6) + " " + Trecho(R, 56, 1) +
           " VL " + Trecho(R, 57, 13) + " situacao " + Trecho(R, 126, 1);
}

std::string LinhaMemoRegistro70(const std::string& R) {
    // The CFOP ends at position 55 in record 70, so the total starts at 56, one position earlier
    // than in record 50.
    return "70 " + Trecho(R, 3, 14) + " NF " + Trecho(R, 46, 6) + " DATA " + Trecho(R, 31, 8) + " VL " +
           Trecho(R, 56, 13);
}

std::string LinhaMemoRegistro71(const std::string& R) {
    // The CNPJ and the number at 46 are the CT-e's; the date at 82 and the value at 101 belong to
    // the invoice it carries.
    return "71 " + Trecho(R, 3, 14) + " cte " + Trecho(R, 46, 6) + " nota " + " DATA " + Trecho(R, 82, 8) + " VL " +
           Trecho(R, 101, 14);
}
