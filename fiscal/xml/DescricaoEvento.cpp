/*
 * Finds the description and the printed title of an event type. A document kind passes its own
 * table together with the common rows, and its own table is searched first, so it can override a
 * common row. Both public lookups share LinhaDe and differ in the column they read and in what
 * they return for an unknown type.
 */
#include "fiscal/xml/DescricaoEvento.h"

namespace {

// The columns are the event type, its description, written here without accents, and its title. A
// null title means that the description serves as title. Descriptions repeat (both EPEC types, the
// cancelled and authorised MDF-e pairs), so a type can't be recovered from its text.
constexpr TLinhaDescricaoEvento TabComum[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", nullptr},
    {teEPECNFe, "EPEC", nullptr},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
};

// The first matching row wins, so a duplicate further down has no effect. The pointer refers to
// the caller's table and is valid as long as that table is; null means that neither table has the
// type.
const TLinhaDescricaoEvento* LinhaDe(std::span<const TLinhaDescricaoEvento> Tabela, TpcnTpEvento Tipo,
                                     std::span<const TLinhaDescricaoEvento> Comuns) {
    for (const auto& Linha : Tabela)
        if (Linha.Tipo == Tipo) return &Linha;
    for (const auto& Linha : Comuns)
        if (Linha.Tipo == Tipo) return &Linha;
    return nullptr;
}

}  // namespace

std::span<const TLinhaDescricaoEvento> DescricoesEventoComuns() { return TabComum; }

std::string DescEventoDaTabela(std::span<const TLinhaDescricaoEvento> Tabela, TpcnTpEvento Tipo,
                               std::span<const TLinhaDescricaoEvento> Comuns) {
    const TLinhaDescricaoEvento* Linha = LinhaDe(Tabela, Tipo, Comuns);
    // An unknown type gives an empty text, while a row that is found must hold a description,
    // since it is not tested for null.
    return Linha ? Linha->DescEvento : "";
}

std::string TituloEventoDaTabela(std::span<const TLinhaDescricaoEvento> Tabela, TpcnTpEvento Tipo,
                                 std::span<const TLinhaDescricaoEvento> Comuns) {
    const TLinhaDescricaoEvento* Linha = LinhaDe(Tabela, Tipo, Comuns);
    if (!Linha) return "Não Definido";
    // The fallback stays within the row found: a row of Tabela with a null title gives its own
    // description, even if Comuns has a title for the same type.
    return Linha->Titulo ? Linha->Titulo : Linha->DescEvento;
}
