<armies>
<army><player>1</player><x>4</x><y>4</y><id>1</id><unit><type>HUMANHERO</type><num>1</num></unit><unit><type>SWORDSMAN</type><num>4</num></unit><unit><type>PIKEMAN</type><num>2</num></unit></army>
<army><player>2</player><x>92</x><y>92</y><unit><type>ORC_COMMANDER</type><num>1</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit><unit><type>ORC</type><num>4</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit></army>
</armies>