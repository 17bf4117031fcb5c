#pragma once

#include <string>

// The vehicle named in a CT-e's observations (notassai.OPCIONAL, the document's xObs and the DACTE's observations):
// "Gravar" appends " Placa Veiculo " + the record's plate + " " + its state, so that the document names the vehicle
// that carries the load. The text names one vehicle, the one the record holds: a text added for an earlier plate
// goes when the plate changes, and the rest stays as it was.

// Observacao naming the vehicle Placa (the record's PlacaVeiculo) of the state Uf (UFveiculo) once, at its end: every
// vehicle text already in it (" Placa Veiculo " followed by a plate and, when it has one, a state) taken out first.
// Without a plate, Observacao names no vehicle.
std::string ObservacaoComVeiculo(const std::string& Observacao, const std::string& Placa, const std::string& Uf);
