/*
 * Keeps each row as a vector of texts parallel to FColunas. A row begun by Append waits in FNova,
 * outside FLinhas, and until Post or Cancel reads and writes go to it instead of the row under the
 * cursor.
 */
#include "platform/report/TabelaMemoria.h"

#include <stdexcept>

#include "platform/rtl/TextUtil.h"

void TTabelaMemoria::AdicionarColuna(const std::string& Nome, int Largura) {
    FColunas.push_back({Nome, Largura < 0 ? 0 : Largura});
    // Rows already stored, and the pending one, grow too, so an index from Indice fits all of
    // them.
    for (auto& linha : FLinhas) linha.emplace_back();
    if (FNova) FNova->emplace_back();
}

size_t TTabelaMemoria::Indice(const std::string& Nome) const {
    for (size_t i = 0; i < FColunas.size(); ++i)
        if (SameText(FColunas[i].Nome, Nome)) return i;
    throw std::out_of_range("Coluna inexistente na tabela: " + Nome);
}

// A second Append without Post discards the pending values.
void TTabelaMemoria::Append() { FNova.emplace(FColunas.size()); }

void TTabelaMemoria::SetField(const std::string& Coluna, const std::string& Valor) {
    size_t i = Indice(Coluna);
    std::string cortado = Utf8Prefixo(Valor, static_cast<size_t>(FColunas[i].Largura));
    if (FNova) {
        (*FNova)[i] = std::move(cortado);
    } else {
        if (Eof()) throw std::out_of_range("Nenhuma linha corrente para a coluna " + Coluna);
        FLinhas[FCursor][i] = std::move(cortado);
    }
}

void TTabelaMemoria::Post() {
    if (!FNova) return;
    FLinhas.push_back(std::move(*FNova));
    // A moved-from optional still holds a value; without the reset the table would stay in append
    // mode.
    FNova.reset();
    FCursor = RecordCount() - 1;
}

void TTabelaMemoria::Next() {
    if (!Eof()) ++FCursor;
}

std::string TTabelaMemoria::FieldByName(const std::string& Coluna) const {
    size_t i = Indice(Coluna);
    if (FNova) return (*FNova)[i];
    return Eof() ? std::string() : FLinhas[FCursor][i];
}

void TTabelaMemoria::EmptyDataSet() {
    FLinhas.clear();
    FNova.reset();
    FCursor = 0;
}
