#pragma once

#include <string>
#include <vector>

#include <QVariant>

#include "platform/db/ConexaoBanco.h"

class TDataSet;

// A record as the clerk knows it, for the texts that name it: "O CLIENTE 2 - ANA" (Feminino: "A TRANSPORTADORA …",
// "EXCLUÍDA"), of the kind Especie ("cliente", "transportadora"). A record whose copy is no new record of its kind
// (a document that takes its number, key and links when it is begun) has no Especie: what was typed in it is dropped.
struct TNomeRegistro {
    std::string Nome;
    bool Feminino = false;
    std::string Especie = "registro";
};

// Where a record a window showed changed or went, for its message: at another station, or, when the window showed
// rows a failed run left not read again, perhaps by that run, whose outcome is not known.
std::string OndeMudou(bool NaoRelido);

// "O CLIENTE 2 - ANA FOI EXCLUÍDO EM OUTRA ESTAÇÃO"
std::string TextoExcluido(const TNomeRegistro& Registro, bool NaoRelido);

// A save of a row the server no longer holds (deleted at another station, or perhaps by a run whose outcome is not
// known) is refused with this. The dataset has already left that row: its edit cancelled, the row dropped, the rows
// read again (TDataSet::RecusarExcluido), so that every other use of it works at once. What was typed in the row
// (Digitado, every field) comes with the refusal, for TDataSet::IncluirDigitado to begin a new record with it.
class ELinhaExcluida : public EBancoDados {
public:
    ELinhaExcluida(TDataSet& DataSet, const TNomeRegistro& Registro, std::vector<QVariant> Digitado, bool NaoRelido);

    TDataSet& DataSet() const { return *dataSet_; }
    const TNomeRegistro& Registro() const { return registro_; }
    const std::vector<QVariant>& Digitado() const { return digitado_; }

private:
    TDataSet* dataSet_;
    TNomeRegistro registro_;
    std::vector<QVariant> digitado_;
};
